#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The bytes of a settings file in the three forms of juce::PropertiesFile: the binary form ("PROP",
// a little-endian count, then that many key and value texts, each UTF-8 ended by a NUL), the same
// after "CPRP" as a zlib stream, and the XML form (a PROPERTIES element holding one VALUE element
// per key, whose value is its one child element or else its "val" attribute).

// Past this a file in a binary form, or what it inflates to, is not read.
constexpr size_t largestSettingsBytes = 16 << 20;

using SettingsForm = juce::PropertiesFile::StorageFormat;

struct SettingsValues
{
    // Distinct under the case rule they were read with, in the order each first came; a key
    // that came again took the later value, as juce::StringPairArray::set does.
    juce::StringArray keys;
    juce::StringArray values;
};

// Reads exactly what JUCE writes, or refuses: a count that is negative or does not match the
// texts, bytes after them, a key that is empty or a text that is not UTF-8, a zlib stream that
// is damaged, cut short, followed by anything or inflating past largestSettingsBytes, XML that
// is refused as all outside XML is or holds anything JUCE's writer does not put there. On
// refusal values is left empty. Linear in the size of the bytes.
bool readSettingsBytes(const void* data, size_t size, bool ignoreCaseOfKeys, SettingsValues& values,
                       SettingsForm& form);

// The bytes JUCE writes for these values in this form. A value of the XML form is stored as an
// element only where it reads back as the same text, and as an attribute otherwise.
juce::MemoryBlock writeSettingsBytes(const juce::StringPairArray& values, SettingsForm form);

// Makes the values the whole content of the array, without set's search of every key so far.
void takeSettingsValues(SettingsValues&& values, juce::StringPairArray& into);
