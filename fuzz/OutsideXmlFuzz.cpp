// Reads the input as outside XML. A document that is accepted keeps the limits, and JUCE's
// writer makes of its tree a document that is accepted again with the same elements and
// attributes.
#include "platform/OutsideXml.h"

#include <cstdint>
#include <cstdlib>

namespace
{

const nerrow::OutsideXmlLimits limits;

bool sameElements(const juce::XmlElement& a, const juce::XmlElement& b, int depth)
{
    if (depth > limits.maxDepth || a.getTagName() != b.getTagName() ||
        a.getNumAttributes() != b.getNumAttributes() || a.getNumAttributes() > limits.maxAttributes)
        return false;
    for (int i = 0; i < a.getNumAttributes(); ++i)
        if (a.getAttributeName(i) != b.getAttributeName(i) ||
            a.getAttributeValue(i) != b.getAttributeValue(i))
            return false;

    // Text may merge or vanish on the way (an empty CDATA section, two runs side by side).
    const auto* childOfA = a.getFirstChildElement();
    const auto* childOfB = b.getFirstChildElement();
    for (;;)
    {
        while (childOfA != nullptr && childOfA->isTextElement())
            childOfA = childOfA->getNextElement();
        while (childOfB != nullptr && childOfB->isTextElement())
            childOfB = childOfB->getNextElement();
        if (childOfA == nullptr || childOfB == nullptr)
            return childOfA == childOfB;
        if (!sameElements(*childOfA, *childOfB, depth + 1))
            return false;
        childOfA = childOfA->getNextElement();
        childOfB = childOfB->getNextElement();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = nerrow::parseOutsideXml(data, size, limits);
    if (document == nullptr)
        return 0;

    const auto written = document->toString();
    const auto again = nerrow::parseOutsideXml(written, limits);
    if (again == nullptr || !sameElements(*document, *again, 1))
        std::abort();
    return 0;
}
