/*
 * Builds the channel-16 messages of the half-byte transport from a byte or as a fixed marker.
 */
#include "core/HalfByteTransport.h"
#include "interp/SharedObjects.h"

std::pair<int, int> splitNibbles(juce::uint8 byte)
{
    return {byte >> 4, byte & 0x0F};
}

juce::MidiMessage makeHalfByteMessage(juce::uint8 byte)
{
    const auto nibbles = splitNibbles(byte);
    // For example, byte 0xA7 becomes 9F 0A 07.
    return juce::MidiMessage(0x9F, nibbles.first, nibbles.second);
}

juce::MidiMessage makeStartMarker()
{
    return juce::MidiMessage(0xEF, 0x7F, 0x7F);
}
