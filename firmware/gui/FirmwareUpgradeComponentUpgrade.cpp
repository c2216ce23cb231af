// The Upgrade step and leaving upgrade mode: members of the wizard.

#include "firmware/PortNameRules.h"
#include "firmware/ReleaseUnitsFromUpgradeMode.h"
#include "firmware/WaitWithMessageLoop.h"
#include "firmware/WizardTexts.h"
#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ScreenSaver.h"

#include <utility>

namespace quorvale
{

namespace
{

// Between closing the ports and showing the result.
constexpr int afterUploadMs = 800;
// Between the success box and the last step lighting up.
constexpr int afterSuccessMs = 600;
// Around the step row's return to its start, before the next run may begin.
constexpr int beforeStepResetMs = 300;
constexpr int afterStepResetMs = 600;

} // namespace

void FirmwareUpgradeComponent::upgradeStep()
{
    setCurrentStep(3);
    stepButtons[0].setEnabled(false);
    stepButtons[1].setEnabled(false);

    auto& engine = getUploadEngine();
    toFront(true);

    nerrow::setScreenSaverEnabled(false);
    setBusy(true);
    const auto result = engine.uploadFirmware();
    engine.closePorts();
    waitWithMessageLoop(afterUploadMs);
    setBusy(false);
    upgradeFinishing = true;
    nerrow::setScreenSaverEnabled(true);

    setProgressText(wizardText::title);
    if (result.wasOk())
    {
        if (!automaticMode)
            nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::InfoIcon,
                                             wizardText::successTitle, wizardText::success, {},
                                             this);
        waitWithMessageLoop(afterSuccessMs);
        setCurrentStep(4);
    }
    else
    {
        nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon,
                                         wizardText::errorTitle, result.getErrorMessage(), {},
                                         this);
    }

    setStatus({});
    waitWithMessageLoop(beforeStepResetMs);
    setCurrentStep(-1);
    waitWithMessageLoop(afterStepResetMs);

    deviceName.clear();
    upgradePortName.clear();
    setProgressText(wizardText::title);
    upgradeFinishing = false;

    // A step clicked meanwhile goes on from here, in place of the next automatic run, when its
    // button is still enabled, as a click made now would.
    const int clicked = std::exchange(stepClickedMeanwhile, -1);
    if (clicked >= 0 && stepButtons[clicked].isEnabled())
        startStep(clicked);
    else if (automaticMode && !abortRequested && repeatMode)
    {
        if (finishedRuns >= repeatSeriesLength)
            finishedRuns = 0;
        else
            connectStep();
    }
}

bool FirmwareUpgradeComponent::leaveUpgradeMode()
{
    releaseUnitsFromUpgradeMode();
    return countUpgradeModeOutputs() == 0;
}

void FirmwareUpgradeComponent::showFirmwareWarning(const juce::String& text)
{
    nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon, wizardText::title, text,
                                     {}, this);
}

void FirmwareUpgradeComponent::leaveUpgradeModeAndClose()
{
    leaveUpgradeMode();
    closeWizard();
}

void FirmwareUpgradeComponent::warnLeaveAndClose(const juce::String& text)
{
    showFirmwareWarning(text);
    leaveUpgradeModeAndClose();
}

} // namespace quorvale
