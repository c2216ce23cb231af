/*
 * Builds the pieces of a transfer to the keyboard: a system-exclusive header from a fixed template
 * with the product code and mode written in, a fixed end message, and the device image. The image
 * reads the process-wide preset tables at the moment of the call, so it carries whatever a restore
 * or an edit last left there.
 */
#include "core/MappingTransfer.h"
#include "interp/SharedObjects.h"

#include "core/PresetTables.h"

namespace
{

constexpr juce::uint8 headerTemplate[] = {0xF0, 0x1D, 0x03, 0x01, 0x05, 0x00, 0x01, 0x7F, 0xF7};

constexpr int sentUserDefinedRows = 23;

template <typename Record>
void appendBytes(std::vector<juce::uint8>& image, const Record& record, size_t count)
{
    image.insert(image.end(), record.begin(), record.begin() + (std::ptrdiff_t) count);
}

} // namespace

// Product code 2049 gives bytes 16 and 1 (16 × 128 + 1); code 110 gives 0 and 110.
juce::MidiMessage makeMappingHeaderSysEx(int productCode, DawMode mode)
{
    juce::uint8 header[std::size(headerTemplate)];
    std::copy(std::begin(headerTemplate), std::end(headerTemplate), header);
    // Masked, so that no product code can break the system-exclusive framing.
    header[3] = (juce::uint8)((productCode >> 7) & 0x7F);
    header[4] = (juce::uint8)(productCode & 0x7F);
    header[6] = (juce::uint8)(mode.getValue() + 1);
    return juce::MidiMessage(header, (int) std::size(header));
}

int mappingHeaderLength()
{
    return (int) std::size(headerTemplate);
}

juce::MidiMessage makeMappingEndMessage()
{
    return juce::MidiMessage(0x9E, 0x7F, 0x7F);
}

int toSysExProductId(int productId)
{
    if ((productId >= 110 && productId <= 114) || productId == 126)
        return 110;
    return productId;
}

std::vector<juce::uint8> makeMappingImage()
{
    std::vector<juce::uint8> image;
    // 5 key-bed bytes, 6 + 6 + 5 + 5 pedal bytes and 23 × 5 User Defined bytes make the 142
    // reserved here and checked below.
    image.reserve(mappingImageLength);

    appendBytes(image, pianoRecord, pianoRecord.size());
    appendBytes(image, pedalTable[0], 6);
    appendBytes(image, pedalTable[1], 6);
    appendBytes(image, pedalTable[2], 5);
    appendBytes(image, pedalTable[3], 5);
    for (int row = 0; row < sentUserDefinedRows; ++row)
        appendBytes(image, userDefinedTable[(size_t) row], 5);

    jassert(image.size() == mappingImageLength);
    return image;
}
