// The Connect step and its three parts: members of the wizard.

#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"

#include "core/ProductCatalogue.h"
#include "firmware/ConnectDecision.h"
#include "firmware/EnterUpgradeMessage.h"
#include "firmware/PortNameRules.h"
#include "firmware/UpgradeToolReset.h"
#include "firmware/WaitWithMessageLoop.h"
#include "firmware/WizardTexts.h"
#include "firmware/gui/DeviceSelectComponent.h"
#include "platform/MidiPorts.h"
#include "platform/UpgradeTool.h"
#include "platform/gui/Dialogs.h"

namespace quorvale
{

namespace
{

// The tries and pauses of the Connect step. waitForCandidatePort makes passes times triesPerPass
// tries: 3×5 = 15 in manual mode and 4×5 = 20 in automatic mode, with a one-second pause after
// each try that fails.
constexpr int triesPerPass = 5;
constexpr int manualPasses = 3;
constexpr int automaticPasses = 4;
constexpr int tryPauseMs = 1000;
constexpr int afterResetPauseMs = 100;

bool candidatePortPresent()
{
    // True when the strict port filter returns at least one port; tolerant mode inverts its second
    // flag.
    return !getFilteredMidiPortsStrict(false, !tolerantMode).isEmpty();
}

} // namespace

// What the Connect step found to report once its device dialog has closed.
struct FirmwareUpgradeComponent::ConnectError
{
    // Set only by set(). connectStep reports nothing while this is false.
    bool found = false;
    // When true, reportConnectError offers to leave upgrade mode instead of only showing the text.
    bool askToLeave = false;
    juce::String text;

    void set(const juce::String& newText, bool ask = false)
    {
        found = true;
        askToLeave = ask;
        text = newText;
    }
};

// Clears the run's state, then either connects a boot-loader unit or waits for a port. The device
// dialog is shown unless the boot-loader path picked a device itself. Any error is reported only
// after that dialog has closed.
void FirmwareUpgradeComponent::connectStep()
{
    online = launchOnline;
    deviceName = {};
    abortRequested = false;
    setCurrentStep(-1);
    setBusy(true);

    ConnectError error;
    bool showDialog = true;

    // Only an automatic boot-loader connect that finds a unit skips the dialog. Every failure, and
    // every manual success, returns false and keeps it.
    if (bootLoaderProduct)
        showDialog = !connectBootLoaderUnit(error);
    else
        waitForCandidatePort();

    setStatus({});
    setBusy(false);
    setCurrentStep(-1);

    if (showDialog)
    {
        auto panel = std::make_unique<DeviceSelectComponent>(pid, juce::String());
        if (panel->runInDialog(this) == 1)
        {
            deviceName = panel->getSelectedDeviceName();
            setProductId(panel->getSelectedProductId().valueOrNone());
            // Worked out again because the chosen device may belong to another product than the
            // launch one.
            bootLoaderProduct = isBlhostProduct(pid);

            const auto decision = decideOnChosenDevice(deviceName, pid, launchPid, previousPid);
            if (decision.outcome == ConnectDecision::Outcome::chosen)
                deviceChosen(decision.productId);
            else
                error.set(decision.errorText,
                          decision.outcome == ConnectDecision::Outcome::askToLeave);
        }
        else
        {
            // Cancelling the dialog leaves no error and chooses no device.
            setStatus({});
            setCurrentStep(-1);
        }
    }
    else
    {
        // The boot-loader path has already set the device name, and the launch product goes on.
        deviceChosen(launchPid);
    }

    if (error.found)
        reportConnectError(error);
}

bool FirmwareUpgradeComponent::connectBootLoaderUnit(ConnectError& error)
{
    // Zeroed first, so a failure keeps no count from an earlier run.
    bootLoaderUnitCount = 0;
    if (!nerrow::upgradeToolExists(upgradeToolPath))
    {
        error.set(wizardText::noUpgradeTool);
        return false;
    }

    bootLoaderUnitCount = countUnitsWithProductId(pid);
    // Only when no unit answers is a single reset through the upgrade tool tried. The recount
    // after the pause can only raise the count.
    if (bootLoaderUnitCount == 0 && resetThroughUpgradeTool())
    {
        waitWithMessageLoop(afterResetPauseMs);
        bootLoaderUnitCount = juce::jmax(bootLoaderUnitCount, countUnitsWithProductId(pid));
    }

    if (bootLoaderUnitCount == 0)
    {
        error.set(wizardText::noTargetDevice);
        return false;
    }
    // In manual mode a unit that was found still goes through the device dialog. The error stays
    // unset, so this false is no failure.
    if (!automaticMode)
        return false;

    deviceName = chooseDeviceName(nerrow::midiPorts().getOutputNames(), pid, true);
    setProductId(getProductIdFromName(deviceName).valueOrNone());
    return true;
}

void FirmwareUpgradeComponent::waitForCandidatePort()
{
    // A try that finds no candidate port waits a second and shows the count in the title.
    const int passes = automaticMode ? automaticPasses : manualPasses;
    // The port check comes before the pause, so a port that is already present costs no wait.
    for (int k = 1; k <= passes * triesPerPass; ++k)
    {
        // An abort also ends the wait early, and the device dialog still follows.
        if (candidatePortPresent() || abortRequested)
            break;
        waitWithMessageLoop(tryPauseMs);
        setStatus("(" + juce::String(k) + ")");
    }
}

void FirmwareUpgradeComponent::reportConnectError(const ConnectError& error)
{
    auto& boxes = nerrow::dialogs();
    if (error.askToLeave)
    {
        // Automatic mode leaves without asking.
        const bool leave = automaticMode ||
                           boxes.showOkCancelBox(juce::MessageBoxIconType::InfoIcon,
                                                 wizardText::title, wizardText::leaveQuestion,
                                                 wizardText::yesButton, wizardText::noButton, this);
        // leaveUpgradeMode is true only when no upgrade-mode output is left. Otherwise the user is
        // told the unit is still in upgrade mode.
        if (leave && !leaveUpgradeMode())
            boxes.showMessageBox(juce::MessageBoxIconType::WarningIcon, wizardText::title,
                                 wizardText::stillInUpgradeMode, wizardText::okButton, this);
    }
    else if (error.text == wizardText::unknownDevice)
    {
        // Shows the picked device's name in quotes above the text.
        boxes.showMessageBox(juce::MessageBoxIconType::InfoIcon, wizardText::title,
                             "\"" + deviceName + "\"\n" + error.text, wizardText::okButton, this);
    }
    else
    {
        boxes.showMessageBox(juce::MessageBoxIconType::InfoIcon, wizardText::title, error.text,
                             wizardText::okButton, this);
    }
}

} // namespace quorvale
