#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>

// Every data byte sent to a device outside system-exclusive messages travels as a Note On on
// channel 16: the high half-byte as the note number, the low half-byte as the velocity. The
// mapping transfer, the firmware upload and the leave-upgrade-mode sequence all use these.

// The high and the low half-byte of a byte, each 0 to 15.
std::pair<int, int> splitNibbles(juce::uint8 byte);

// 9F, high half-byte, low half-byte.
juce::MidiMessage makeHalfByteMessage(juce::uint8 byte);

// EF 7F 7F: pitch bend on channel 16 at full scale; opens and closes a transfer and precedes
// each control packet of an upload.
juce::MidiMessage makeStartMarker();
