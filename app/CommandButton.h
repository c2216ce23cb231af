#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A command button of the editor panel, which finds its command buttons among its children by
// this type.
class CommandButton : public juce::TextButton
{
public:
    CommandButton() = default;
    ~CommandButton() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CommandButton)
};
