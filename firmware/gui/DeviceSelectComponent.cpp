/*
 * Lets the user pick a MIDI output by display name and preselects a target found by
 * findPreselection. The search reads the port list up to three times, with message-loop pauses
 * after each miss. Without a target name, a port is picked only when the packed count from
 * countUpgradeAndTargetPorts has a zero high part and a non-zero low part. With a name, a port is
 * picked only when exactly one port matches it. OK runs confirmSelection, which ends the modal
 * dialog with 1 only for an accepted port; Cancel asks the dialog to close.
 */
#include "firmware/gui/DeviceSelectComponent.h"
#include "interp/SharedObjects.h"

#include "core/ProductCatalogue.h"
#include "firmware/PortNameRules.h"
#include "firmware/WaitWithMessageLoop.h"
#include "firmware/WizardState.h"
#include "firmware/WizardTexts.h"
#include "platform/gui/ChoicePanelDialog.h"
#include "platform/gui/ChoicePanelLayout.h"
#include "platform/gui/Dialogs.h"

namespace quorvale
{

namespace
{

// Each miss is followed by three 50 ms pauses, so a search that never finds the target waits about
// 3 × 3 × 50 = 450 ms.
constexpr int preselectionTries = 3;
constexpr int preselectionPauses = 3;
constexpr int preselectionPauseMs = 50;
// The packed count is split as counts / 16 and counts % 16: 2 gives 0 and 2, which allows the
// preselection, while 17 gives 1 and 1, which blocks it.
constexpr int countWeight = 16;

juce::StringArray displayList()
{
    return getMidiPortDisplayNames(true, true, true);
}

} // namespace

DeviceSelectComponent::DeviceSelectComponent(int productIdToUse, const juce::String& targetToFind)
    : juce::Component("DeviceSelectComponent"), targetName(targetToFind), productId(productIdToUse)
{
    okButton.setButtonText(wizardText::okButton);
    addAndMakeVisible(okButton);
    cancelButton.setButtonText(wizardText::cancelButton);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(deviceBox);

    // The list is read after the wait for the target, so that a port that appeared meanwhile
    // is listed where the preselection found it.
    juce::StringArray names;
    const int index = findPreselection(names);
    // Item IDs start at 1 because a JUCE ComboBox treats ID 0 as no item.
    for (int i = 0; i < names.size(); ++i)
        deviceBox.addItem(names[i], i + 1);

    if (index == -1)
    {
        // When no target is found, the user is told so and the first item is selected instead.
        nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::NoIcon, {},
                                         wizardText::targetNotFound, {}, nullptr);
        deviceBox.setSelectedItemIndex(0, juce::dontSendNotification);
    }
    else
    {
        deviceBox.setSelectedItemIndex(index, juce::dontSendNotification);
    }
    // The selections above send no notification, so comboBoxChanged does not run for them and
    // selectedName must be set here.
    selectedName = deviceBox.getText();

    okButton.addListener(this);
    deviceBox.addListener(this);
    cancelButton.addListener(this);
    setSize(300, 200);

    // In automatic mode a found target is accepted at once by clicking OK; the listener is
    // attached above, so the click reaches buttonClicked.
    if (index != -1 && automaticMode)
        okButton.triggerClick();
}

DeviceSelectComponent::~DeviceSelectComponent() = default;

int DeviceSelectComponent::findPreselection(juce::StringArray& names)
{
    // An empty target starts at 0, so the first port stays preselected when the count test does
    // not pick one; a named target starts at -1 and stays there until exactly one port matches.
    int index = targetName.isEmpty() ? 0 : -1;
    for (int attempt = 0; attempt < preselectionTries; ++attempt)
    {
        names = displayList();
        if (targetName.isEmpty())
        {
            const int counts = countUpgradeAndTargetPorts(productId, countWeight);
            if (counts / countWeight < 1 && counts % countWeight >= 1)
                index = names.indexOf(findPortNameForProduct(ProductId(productId), names));
        }
        else if (countMidiPortsMatching(targetName, true) == 1)
        {
            // Only a single match is taken, so two ports with the target name leave the choice to
            // the user.
            index = indexOfMidiPort(targetName, true);
        }

        if (index != -1)
            break;

        // The pauses run the message loop, so port changes can arrive before the next read of the
        // list.
        for (int pause = 0; pause < preselectionPauses; ++pause)
            waitWithMessageLoop(preselectionPauseMs);
    }
    return index;
}

ProductId DeviceSelectComponent::getSelectedProductId() const
{
    return getProductIdFromName(selectedName);
}

bool DeviceSelectComponent::confirmSelection()
{
    // The box holds display names, and the rules check the underlying port name; which ports are
    // allowed depends on whether this is the upgrade-mode choice. A rejected port returns false
    // and leaves the dialog open.
    const auto portName = getPortNameForDisplayName(deviceBox.getText());
    const bool upgradePortChoice = targetName.isNotEmpty();
    if (!isListedMidiPort(portName, !upgradePortChoice, tolerantMode))
        return false;

    // Several units in upgrade mode share one display name, and the name maps back to the
    // first of them: the image checked for one product could reach another product's unit.
    if (upgradePortChoice && countUpgradeModeUnits() > 1)
    {
        nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::InfoIcon, wizardText::title,
                                         wizardText::onlyOneDevice, {}, this);
        return false;
    }

    // Exit code 1 is what runInDialog returns for an accepted choice.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState(1);
    return true;
}

int DeviceSelectComponent::runInDialog(juce::Component* centreAround)
{
    return nerrow::runChoicePanelDialog(*this, wizardText::deviceDialogTitle, centreAround);
}

void DeviceSelectComponent::resized()
{
    nerrow::layoutChoicePanel(*this, deviceBox, okButton, cancelButton);
}

void DeviceSelectComponent::buttonClicked(juce::Button* button)
{
    if (button == &cancelButton)
    {
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->closeButtonPressed();
    }
    else if (button == &okButton)
    {
        // The result is not needed here: a rejected choice simply keeps the dialog open.
        confirmSelection();
    }
}

void DeviceSelectComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &deviceBox)
        return;

    // selectedIndex comes from a fresh port list, so it is -1 when the chosen name has gone since
    // the box was filled.
    selectedIndex = displayList().indexOf(deviceBox.getText());
    selectedName = deviceBox.getText();
}

} // namespace quorvale
