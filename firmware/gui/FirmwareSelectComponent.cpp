/*
 * Shows the firmware catalogue in a combo box and maps the chosen item back to its entry in a
 * private copy of the catalogue. The first entry is selected on construction, and in automatic
 * mode OK is clicked at once. OK ends the enclosing modal dialog with 1 when isListedMidiPort
 * accepts the shown text. Cancel asks the dialog to close.
 */
#include "firmware/gui/FirmwareSelectComponent.h"
#include "interp/SharedObjects.h"

#include "firmware/FirmwareServer.h"
#include "firmware/PortNameRules.h"
#include "firmware/WizardState.h"
#include "firmware/WizardTexts.h"
#include "platform/gui/ChoicePanelLayout.h"

namespace quorvale
{

FirmwareSelectComponent::FirmwareSelectComponent(const juce::ValueTree& firmwares)
    : juce::Component("DeviceSelectComponent"), entries(firmwares.createCopy())
{
    okButton.setButtonText(wizardText::okButton);
    addAndMakeVisible(okButton);
    cancelButton.setButtonText(wizardText::cancelButton);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(versionBox);

    for (int i = 0; i < entries.getNumChildren(); ++i)
    {
        const auto entry = entries.getChild(i);
        // Item i + 1 is catalogue child i, so getSelectedFirmwareUrl can use the selected index
        // directly as the child index.
        versionBox.addItem(entry["name"].toString() + " V" + entry["version"].toString(), i + 1);
    }
    versionBox.setSelectedItemIndex(0, juce::sendNotificationAsync);

    okButton.addListener(this);
    cancelButton.addListener(this);
    versionBox.addListener(this);
    setSize(300, 200);

    if (automaticMode)
        okButton.triggerClick();
}

FirmwareSelectComponent::~FirmwareSelectComponent()
{
    okButton.removeListener(this);
    cancelButton.removeListener(this);
    versionBox.removeListener(this);
}

juce::URL FirmwareSelectComponent::getSelectedFirmwareUrl() const
{
    const int index = versionBox.getSelectedItemIndex();
    // Covers no selection (-1) and an index past the copied catalogue.
    if (index < 0 || index >= entries.getNumChildren())
        return {};

    return firmwareFileUrl(entries.getChild(index)["fw"].toString());
}

void FirmwareSelectComponent::resized()
{
    nerrow::layoutChoicePanel(*this, versionBox, okButton, cancelButton);
}

void FirmwareSelectComponent::buttonClicked(juce::Button* button)
{
    auto* window = findParentComponentOfClass<juce::DialogWindow>();
    // Without an enclosing dialog, neither button does anything.
    if (window == nullptr)
        return;

    if (button == &cancelButton)
        window->closeButtonPressed();
    else if (button == &okButton && isListedMidiPort(versionBox.getText(), true, true))
        window->exitModalState(1);
}

} // namespace quorvale
