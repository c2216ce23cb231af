#include "firmware/gui/RunWizardDialogModal.h"
#include "interp/SharedObjects.h"

#include "firmware/ReleaseUnitsFromUpgradeMode.h"
#include "firmware/WizardState.h"
#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "firmware/gui/WizardDialogWindow.h"
#include "platform/gui/Dialogs.h"

namespace quorvale
{

int runWizardDialogModal(int productId, juce::Component* parent, bool showWarning, bool online, int)
{
    osVersionLevel = currentOsVersionLevel();

    if (showWarning && !confirmUpgradeStart())
        return 0;

    WizardDialogWindow window(new FirmwareUpgradeComponent(productId, online), parent);
    const int result = nerrow::dialogs().runModalWindow(window);

    // While the wizard is still whole; the window is hidden by now.
    releaseUnitsFromUpgradeMode();
    return result;
}

bool confirmUpgradeStart()
{
    const juce::String warning = "\n"
                                 "* IMPORTANT WARNING! *\n"
                                 "\n"
                                 "FAILURE TO FOLLOW THESE INSTRUCTIONS COULD DAMAGE YOUR DEVICE!!\n"
                                 "\n"
                                 "- Connect ONLY the device you want to update\n"
                                 "- Make sure the power supply is connected (if any)\n"
                                 "- Connect device directly to computer (no hub)\n"
                                 "- Do not touch device during firmware update";
    return nerrow::dialogs().showOkCancelBox(juce::MessageBoxIconType::InfoIcon,
                                             "Firmware Upgrader about to start", warning, "OK",
                                             "Cancel", nullptr);
}

} // namespace quorvale
