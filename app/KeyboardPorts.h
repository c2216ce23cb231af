#pragma once

#include <juce_core/juce_core.h>

// Which MIDI outputs belong to a keyboard the editor supports, and which one it has chosen.

// The output chosen for the keyboard; empty until the first choice.
extern juce::String selectedDeviceName;

// True for the output names of the keyboards and of the maker's MIDI interfaces.
bool isSupportedDeviceName(const juce::String& name);

// The supported output names in the system's order, each name once, blank names left out.
juce::StringArray getSupportedDeviceNames();

// The first supported output whose name gives one of the keyboard models; empty when none does.
juce::String findConnectedDeviceName();

// The keyboard models' product ids follow their order in the model chooser.
constexpr int firstModelProductId = 133;

// True for the product ids of the five keyboard models.
bool isSupportedProductId(int productId);

// The model's place in the model chooser; 0 for an id that is no keyboard model.
int modelIndexForProductId(int productId);
