#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nerrow
{

// Runs a choice panel modally as the content of a dialog window that does not own it, so the
// caller can still read the choice afterwards: native title bar, Escape closes it, fixed size,
// centred around a component. Returns the modal result: 1 when the panel confirmed, 0 when the
// dialog was closed.
int runChoicePanelDialog(juce::Component& panel, const juce::String& title,
                         juce::Component* centreAround);

} // namespace nerrow
