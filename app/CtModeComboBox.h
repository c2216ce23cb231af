#pragma once

#include "core/DawMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The control-mode chooser: one item per mode in mode order ("2) Cubase (MCP)"), so that an
// item's index is the mode's value.
class CtModeComboBox : public juce::ComboBox
{
public:
    // Lists the modes and selects the current one, without notification.
    CtModeComboBox();
    ~CtModeComboBox() override;

    // The mode of the selected item; Cubase when none is selected.
    DawMode getSelectedMode() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CtModeComboBox)
};
