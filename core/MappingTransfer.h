#pragma once

#include "core/DawMode.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The messages of a transfer to the keyboard: start marker, header, the device image as
// half-byte Note Ons, start marker, end marker.

// F0 1D 03, the product code's high and low seven bits, 00, mode + 1, 7F F7.
juce::MidiMessage makeMappingHeaderSysEx(int productCode, DawMode mode);

int mappingHeaderLength();

// 9E 7F 7F.
juce::MidiMessage makeMappingEndMessage();

// The product code a header carries: 110 for the ids 110 to 114 and 126, else the id itself.
int toSysExProductId(int productId);

constexpr int mappingImageLength = 142;

// The bytes sent, whatever the mode: the key-bed record, pedal rows 0 and 1 whole, bytes 0 to 4
// of pedal rows 2 and 3, and bytes 0 to 4 of User Defined rows 0 to 22.
std::vector<juce::uint8> makeMappingImage();
