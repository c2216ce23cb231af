#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace nerrow::test
{

// Documents that attack JUCE's XML reader, each made from a valid document by putting the
// attack into it, so that only the attack can be the reason a reader refuses it.
struct HostileXml
{
    const char* name;
    std::string text;
};

// The attacks on a valid document (one with an XML declaration or none, then a root element
// that has content).
std::vector<HostileXml> hostileVariantsOf(const std::string& valid);

juce::MemoryBlock asBlock(const std::string& text);

} // namespace nerrow::test
