#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The message that switches a device into its firmware-upgrade mode, and the product facts that
// decide its form.
namespace quorvale
{

// The device code a product answers to in the enter message; several products share one.
int toFirmwareDeviceCode(int productId);

// F0 1D 03 code-high code-low ... F7. A length above 8 gives the 9-byte form, otherwise the
// 8-byte form.
juce::MidiMessage makeEnterUpgradeSysEx(int productId, int length);
juce::MidiMessage makeEnterUpgradeSysEx9(int productId);

// The enter messages of one attempt, in sending order; each goes after a start marker.
std::vector<juce::MidiMessage> makeEnterUpgradeMessages(int productId);

// The product upgraded through the boot-loader tool instead of over MIDI.
bool isBlhostProduct(int productId);

} // namespace quorvale
