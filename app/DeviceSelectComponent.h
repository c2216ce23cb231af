#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's chooser of the keyboard's MIDI output, shown in a modal dialog. "Connect" stores
// the chosen name in selectedDeviceName and ends the dialog with 1 when the name is a keyboard's.
class DeviceSelectComponent : public juce::Component,
                              public juce::Button::Listener,
                              public juce::ComboBox::Listener
{
public:
    DeviceSelectComponent();
    ~DeviceSelectComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    const juce::String& getSelectedDeviceName() const { return deviceName; }

    // The index of the item showing exactly this name; 0 when none does.
    int indexOfDevice(const juce::String& name) const;

private:
    juce::String deviceName;
    juce::ComboBox deviceBox;
    juce::TextButton cancelButton;
    juce::TextButton connectButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceSelectComponent)
};
