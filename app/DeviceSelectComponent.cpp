/*
 * Fills the chooser with the supported MIDI outputs and keeps the choice in two places: deviceName
 * for this component and the shared selectedDeviceName for the next dialog. The constructor
 * preselects the last choice. Connect copies the box's text to both and ends the surrounding
 * dialog with 1 only for a supported name. Cancel goes through the dialog's close-button handling.
 */
#include "app/DeviceSelectComponent.h"
#include "interp/SharedObjects.h"

#include "app/KeyboardPorts.h"
#include "platform/gui/ChoicePanelLayout.h"

DeviceSelectComponent::DeviceSelectComponent() : juce::Component("DeviceSelectComponent")
{
    addAndMakeVisible(connectButton);
    connectButton.setButtonText("Connect");
    addAndMakeVisible(cancelButton);
    cancelButton.setButtonText("Cancel");
    addAndMakeVisible(deviceBox);

    const auto names = getSupportedDeviceNames();
    // Item ids start at 1 because a JUCE combo box treats id 0 as no item.
    for (int i = 0; i < names.size(); ++i)
        deviceBox.addItem(names[i], i + 1);

    deviceName = selectedDeviceName;
    // An empty or no longer listed earlier choice selects the first item, through indexOfDevice's
    // 0.
    deviceBox.setSelectedItemIndex(indexOfDevice(selectedDeviceName), juce::dontSendNotification);

    connectButton.addListener(this);
    cancelButton.addListener(this);
    deviceBox.addListener(this);

    setSize(300, 200);
}

DeviceSelectComponent::~DeviceSelectComponent() = default;

int DeviceSelectComponent::indexOfDevice(const juce::String& name) const
{
    for (int i = 0; i < deviceBox.getNumItems(); ++i)
        if (deviceBox.getItemText(i) == name)
            return i;
    return 0;
}

void DeviceSelectComponent::paint(juce::Graphics&) {}

void DeviceSelectComponent::resized()
{
    nerrow::layoutChoicePanel(*this, deviceBox, connectButton, cancelButton);
}

void DeviceSelectComponent::buttonClicked(juce::Button* button)
{
    auto* window = findParentComponentOfClass<juce::DialogWindow>();

    if (button == &cancelButton)
    {
        if (window != nullptr)
            static_cast<juce::DocumentWindow*>(window)->closeButtonPressed();
    }
    else if (button == &connectButton)
    {
        const auto text = deviceBox.getText();
        deviceName = text;
        selectedDeviceName = deviceName;
        // An unsupported or empty text is still stored, but the dialog stays open. It also stays
        // open when the component is not inside a dialog.
        if (isSupportedDeviceName(text) && window != nullptr)
            window->exitModalState(1);
    }
}

void DeviceSelectComponent::comboBoxChanged(juce::ComboBox*) {}
