// The Upgrade step and leaving upgrade mode: members of the wizard.

#include "firmware/PortNameRules.h"
#include "firmware/ReleaseUnitsFromUpgradeMode.h"
#include "firmware/WaitWithMessageLoop.h"
#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ScreenSaver.h"

namespace quorvale
{

namespace
{

constexpr const char* idleProgressText = "Firmware Upgrade";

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
    waitWithMessageLoop(800);
    setBusy(false);
    nerrow::setScreenSaverEnabled(true);

    setProgressText(idleProgressText);
    if (result.wasOk())
    {
        if (!automaticMode)
            nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::InfoIcon,
                                             "Firmware Upgrade Success",
                                             "Your firmware has been upgraded!", {}, this);
        waitWithMessageLoop(600);
        setCurrentStep(4);
    }
    else
    {
        nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon,
                                         "Firmware Upgrade Error", result.getErrorMessage(), {},
                                         this);
    }

    setStatus({});
    waitWithMessageLoop(300);
    setCurrentStep(-1);
    waitWithMessageLoop(600);

    deviceName.clear();
    upgradePortName.clear();
    setProgressText(idleProgressText);

    if (automaticMode && !abortRequested && repeatMode)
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
    nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon, "Firmware Upgrade",
                                     text, {}, this);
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
