#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nerrow
{

// The layout the choice dialogs share: the list across the middle, and the confirming and the
// cancelling button at the bottom right, 10 pixels in from the edges.
void layoutChoicePanel(juce::Component& panel, juce::Component& list, juce::Component& confirm,
                       juce::Component& cancel);

} // namespace nerrow
