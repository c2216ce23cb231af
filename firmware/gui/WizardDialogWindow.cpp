#include "firmware/gui/WizardDialogWindow.h"
#include "interp/SharedObjects.h"

#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "platform/gui/x11/DesktopWindows.h"

namespace quorvale
{

WizardDialogWindow::WizardDialogWindow(FirmwareUpgradeComponent* wizardToOwn,
                                       juce::Component* centreAround)
    : juce::DialogWindow(title, juce::DialogWindow::LaunchOptions().dialogBackgroundColour, false,
                         false),
      wizard(*wizardToOwn)
{
    setUsingNativeTitleBar(true);
    setContentOwned(wizardToOwn, true);
    setResizable(false, false);
    nerrow::putOnDesktopCentred(*this, centreAround);
    // The focus goes on to the wizard, so that F1 and the service keys reach it at once.
    setWantsKeyboardFocus(false);
}

void WizardDialogWindow::closeButtonPressed()
{
    wizard.userTriedToCloseWindow();
}

void WizardDialogWindow::close()
{
    setVisible(false);
}

} // namespace quorvale
