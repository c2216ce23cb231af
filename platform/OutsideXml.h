#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one way outside XML (mapping files, the stored settings, server documents) reaches JUCE's
// reader. That reader can loop for ever on a processing instruction inside an element, recurses
// once per nesting level, expands entities without bound and reads the files a document type
// names; it also trusts its input to be valid UTF-8. So the text is checked first and then
// parsed from memory, where nothing else can be read.
namespace nerrow
{

struct OutsideXmlLimits
{
    size_t maxBytes = 1 << 20;
    // Far above the four levels of the deepest document the program reads.
    int maxDepth = 32;
};

// True when the bytes are UTF-8 without overlong forms, surrogates, values past U+10FFFF or NUL.
bool isValidUtf8(const void* data, size_t size);

// Refuses what the guard does not let through: more than maxBytes, anything that is not valid
// UTF-8, a document type or other declaration, a processing instruction other than the leading
// XML declaration, nesting deeper than maxDepth, an attribute twice in one element, and tags
// that do not end.
juce::Result checkOutsideXml(const void* data, size_t size, const OutsideXmlLimits& limits = {});

// The document element of checked text; null when refused or when JUCE cannot parse it.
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
