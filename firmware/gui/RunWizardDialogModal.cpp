/*
 * Shows the firmware wizard in a modal window, first asking the start warning when the caller
 * wants it. Once the window closes, any unit left in upgrade mode is released.
 */
#include "firmware/gui/RunWizardDialogModal.h"
#include "interp/SharedObjects.h"

#include "firmware/ReleaseUnitsFromUpgradeMode.h"
#include "firmware/WizardState.h"
#include "firmware/WizardTexts.h"
#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "firmware/gui/WizardDialogWindow.h"
#include "platform/gui/Dialogs.h"

namespace quorvale
{

int runWizardDialogModal(int productId, juce::Component* parent, bool showWarning, bool online, int)
{
    // Read again on every run, before any box or window appears.
    osVersionLevel = currentOsVersionLevel();

    if (showWarning && !confirmUpgradeStart())
        return 0;

    // The window owns the new wizard, so both are destroyed when this function returns.
    WizardDialogWindow window(new FirmwareUpgradeComponent(productId, online), parent);
    const int result = nerrow::dialogs().runModalWindow(window);

    // While the wizard is still whole; the window is hidden by now.
    releaseUnitsFromUpgradeMode();
    return result;
}

bool confirmUpgradeStart()
{
    // It has no parent component because it is shown before the wizard's window exists.
    return nerrow::dialogs().showOkCancelBox(
        juce::MessageBoxIconType::InfoIcon, wizardText::startTitle, wizardText::startWarning,
        wizardText::okButton, wizardText::cancelButton, nullptr);
}

} // namespace quorvale
