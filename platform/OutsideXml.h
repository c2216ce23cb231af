#pragma once

#include "platform/Utf8.h"

#include <juce_core/juce_core.h>

#include <memory>

// The one way outside XML (mapping files, the stored settings, server documents) becomes a
// juce::XmlElement. JUCE's own reader never sees it: it can loop for ever on a processing
// instruction inside an element, recurses once per nesting level, steps past the end of its
// buffer on a reference cut off there, expands entities without bound and reads the files a
// document type names. libexpat reads the bytes, and the tree is built from what it reports.
namespace nerrow
{

struct OutsideXmlLimits
{
    size_t maxBytes = 1 << 20;
    // Far above the four levels of the deepest document the program reads.
    int maxDepth = 32;
    // Far above the dozen of the program's widest element: JUCE's element walks its whole list
    // of attributes to add one, so a cap keeps building one element from being quadratic.
    int maxAttributes = 256;
    // Far above the twenty names of the program's documents: JUCE keeps every element and
    // attribute name in one sorted pool and moves the names after it to add one, so that many
    // different names made reading quadratic.
    int maxNames = 1024;
};

// Refuses what is not accepted: more than maxBytes, anything that is not valid UTF-8 (whatever
// encoding the declaration names), XML that is not well-formed (an attribute twice, a reference
// to an entity that is not XML's own, tags that do not match...), a document type or entity
// declaration, a processing instruction other than the XML declaration, elements nested deeper
// than maxDepth or holding more than maxAttributes attributes, more than maxNames different
// element and attribute names.
juce::Result checkOutsideXml(const void* data, size_t size, const OutsideXmlLimits& limits = {});

// The document element of accepted text, built as JUCE's reader builds it: attributes in their
// order, each run of text between tags and comments one text element unless it is all white
// space, each CDATA section a text element of its own. Null when refused.
std::unique_ptr<juce::XmlElement> parseOutsideXml(const void* data, size_t size,
                                                  const OutsideXmlLimits& limits = {});
std::unique_ptr<juce::XmlElement> parseOutsideXml(const juce::String& text,
                                                  const OutsideXmlLimits& limits = {});

// Reads a regular file of at most maxBytes whole; false for anything else (a device, a pipe, a
// folder, a larger file), which is never read past maxBytes.
bool readRegularFile(const juce::File& file, size_t maxBytes, juce::MemoryBlock& contents);

// A regular file of at most limits.maxBytes, checked and parsed as above.
std::unique_ptr<juce::XmlElement> parseOutsideXmlFile(const juce::File& file,
                                                      const OutsideXmlLimits& limits = {});

} // namespace nerrow
