#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MappableButton;

// A combo box with an integer value beside each item (entry i for the item at index i). Whoever
// fills it keeps both lists in step; a box filled without values keeps the list empty.
class MapComboBox : public juce::ComboBox
{
public:
    MapComboBox();
    ~MapComboBox() override;

    juce::Array<int>& getItemValues() { return itemValues; }

    // The value of the selected item; 0 with nothing selected or no value for it.
    int getSelectedValue() const;

    // The "Message" items of the control for the current mode, with its value selected.
    void fillForControl(MappableButton& button);

private:
    juce::Array<int> itemValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MapComboBox)
};
