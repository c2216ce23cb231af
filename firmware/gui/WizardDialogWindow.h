#pragma once

#include "firmware/WizardTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvale
{

class FirmwareUpgradeComponent;

// The dialog the wizard runs in. Its close button asks the wizard, which ignores a close while a
// step runs: JUCE's own dialogs would hide themselves and let the wizard be deleted under it.
class WizardDialogWindow : public juce::DialogWindow
{
public:
    static constexpr const char* title = wizardText::windowTitle;

    // Takes ownership of the wizard; centred around the given component (the screen when null).
    WizardDialogWindow(FirmwareUpgradeComponent* wizard, juce::Component* centreAround);

    void closeButtonPressed() override;

    // Hides the dialog, which ends its modal run with 0.
    void close();

    FirmwareUpgradeComponent& getWizard() { return wizard; }

private:
    FirmwareUpgradeComponent& wizard;

    JUCE_DECLARE_NON_COPYABLE(WizardDialogWindow)
};

} // namespace quorvale
