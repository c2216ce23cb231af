// The Enter and Activate steps: members of the wizard.

#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"

#include "core/HalfByteTransport.h"
#include "firmware/EnterUpgradeMessage.h"
#include "firmware/PortNameRules.h"
#include "firmware/WaitWithMessageLoop.h"
#include "firmware/WizardTexts.h"
#include "firmware/gui/DeviceSelectComponent.h"
#include "platform/Clock.h"
#include "platform/MidiPorts.h"
#include "platform/gui/Dialogs.h"

namespace quorvale
{

namespace
{

// One attempt polls 8 times, with 5×100 ms of pause before each poll, so it lasts about 4 seconds.
// Three attempts take about 12 seconds in all.
constexpr int beforeOpeningMs = 100;
constexpr int enterAttempts = 3;
constexpr int beforeAttemptMs = 100;
constexpr int pollsPerAttempt = 8;
constexpr int pauseSlicesPerPoll = 5;
constexpr int pauseSliceMs = 100;
constexpr int betweenEnterFormsMs = 2;
constexpr int beforeActivateMs = 50;
constexpr int afterOpeningMs = 10;

// The products whose upgrade mode tells two variants apart by the digit before the first dot of
// the upgrade-mode port name: 1 names the first of them.
constexpr int firstVariant = 186;
constexpr int secondVariant = 2052;

// Opens the port by its index in the list as it stands now. Returns null when the name is not in
// that list.
std::unique_ptr<nerrow::MidiOutputPort> openOutputNamed(const juce::String& name)
{
    auto& ports = nerrow::midiPorts();
    const int index = ports.getOutputNames().indexOf(name);
    return index < 0 ? nullptr : ports.openOutput(index);
}

void sendEnterMessages(nerrow::MidiOutputPort& output, int productId)
{
    bool first = true;
    for (const auto& message : makeEnterUpgradeMessages(productId))
    {
        if (!first)
            nerrow::clock().runMessageLoop(betweenEnterFormsMs);
        first = false;
        output.sendMessageNow(makeStartMarker());
        output.sendMessageNow(message);
    }
}

// Sends the enter messages up to three times, each time polling for an upgrade-mode output;
// stops early when one shows or the user asks to abort.
bool switchIntoUpgradeMode(nerrow::MidiOutputPort& output, int productId)
{
    for (int attempt = 0; attempt < enterAttempts; ++attempt)
    {
        waitWithMessageLoop(beforeAttemptMs);
        sendEnterMessages(output, productId);

        for (int poll = 0; poll < pollsPerAttempt; ++poll)
        {
            for (int slice = 0; slice < pauseSlicesPerPoll; ++slice)
                waitWithMessageLoop(pauseSliceMs);
            // The port count is checked before the abort flag, so a unit that has already switched
            // still counts as entered.
            if (countUpgradeModeOutputs() >= 1)
                return true;
            if (abortRequested)
                return false;
        }
    }
    return false;
}

} // namespace

// Tries to bring the chosen device into upgrade mode and lights step 1 when it succeeds. In
// automatic mode it goes straight on to activateStep.
void FirmwareUpgradeComponent::enterStep()
{
    setCurrentStep(0);
    setBusy(true);
    bool entered = false;

    bootLoaderProduct = isBlhostProduct(pid);
    // For a boot-loader product only the unit count is refreshed; no port is opened and no message
    // is sent.
    if (bootLoaderProduct)
    {
        bootLoaderUnitCount = countUnitsWithProductId(pid);
    }
    else
    {
        // Worked out from the display name chosen in the Connect step.
        const auto portName = getPortNameForDisplayName(deviceName);
        waitWithMessageLoop(beforeOpeningMs);
        // Opened by the list as it is now: a port that came or went meanwhile moves the others.
        if (auto output = openOutputNamed(portName))
            entered = isUpgradeModePortName(portName) || switchIntoUpgradeMode(*output, pid);
        else
            // A unit already in upgrade mode no longer shows its normal port.
            entered = countUpgradeModeOutputs() >= 1;
    }

    setBusy(false);

    if (entered)
    {
        setCurrentStep(1);
        if (automaticMode)
            activateStep();
    }
    else if (tolerantMode && deviceName.matchesWildcard(makerPortPattern, true))
    {
        setCurrentStep(1);
    }
    else
    {
        setCurrentStep(0);
        // Repeat mode leaves out the warning box.
        if (!repeatMode)
            nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon,
                                             wizardText::title, wizardText::cannotEnter, {}, this);
    }
}

// Lets the user pick an upgrade-mode port and opens the upload engine on it. Each failure puts the
// row back on step 1 with step 0 enabled again.
void FirmwareUpgradeComponent::activateStep()
{
    setCurrentStep(1);
    stepButtons[0].setEnabled(false);
    stepButtons[1].setEnabled(false);
    setBusy(true);
    waitWithMessageLoop(beforeActivateMs);

    auto& engine = getUploadEngine();
    // The dialog is filtered by the upgrade-mode port text.
    auto panel = std::make_unique<DeviceSelectComponent>(pid, upgradeModePortText);
    const bool chosen = panel->runInDialog(this) == 1;

    setBusy(false);
    setCurrentStep(1);

    if (chosen)
    {
        upgradePortName = getPortNameForDisplayName(panel->getSelectedDeviceName());
        if (isAcceptedUpgradePort(upgradePortName))
        {
            // previousPid keeps the old id before the port name decides between the two variants.
            if (pid == firstVariant || pid == secondVariant)
            {
                previousPid = pid;
                setProductId(digitBeforeFirstDot(upgradePortName) == 1 ? firstVariant
                                                                       : secondVariant);
            }

            engine.openPorts(upgradePortName);
            // isOpen is read only after a 10 ms message-loop pause following openPorts.
            waitWithMessageLoop(afterOpeningMs);
            if (engine.isOpen())
            {
                setCurrentStep(2);
                stepButtons[0].setEnabled(false);
            }
            else
            {
                nerrow::dialogs().showMessageBox(
                    juce::MessageBoxIconType::InfoIcon, wizardText::midiDeviceTitle,
                    wizardText::cannotOpenPort + upgradePortName, {}, this);
                setCurrentStep(1);
                stepButtons[0].setEnabled(true);
            }
        }
        else
        {
            nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon, stepLabel(2),
                                             wizardText::selectUpgradePort, {}, this);
            setCurrentStep(1);
            stepButtons[0].setEnabled(true);
        }
    }
    else
    {
        setCurrentStep(1);
        stepButtons[0].setEnabled(true);
    }

    // The dialog is destroyed before the next step starts, so it is gone before selectFirmwareStep
    // opens its own dialogs.
    panel.reset();
    if (chosen && automaticMode)
        selectFirmwareStep();
}

} // namespace quorvale
