#pragma once

#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "firmware/gui/WizardDialogWindow.h"
#include "tests/firmware/UploadFixture.h"
#include "tests/support/gui/RecordingDialogs.h"

namespace quorvale::test
{

// The upload fixture with recorded dialogs and the process-wide wizard state at its start values.
class WizardFixture : public UploadFixture
{
protected:
    WizardFixture()
    {
        // JUCE installs its X error handler only for an application; windows need it.
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
        { return nullptr; };
        automaticMode = false;
        repeatMode = false;
        finishedRuns = 0;
        wizardBusy = false;
    }

    // A wizard in its dialog window, as the editor opens it; not shown.
    std::unique_ptr<WizardDialogWindow> makeWindow(int productId = 134, bool online = true)
    {
        return std::make_unique<WizardDialogWindow>(new FirmwareUpgradeComponent(productId, online),
                                                    nullptr);
    }

    static juce::StringArray enabledButtons(FirmwareUpgradeComponent& wizard)
    {
        juce::StringArray enabled;
        for (int step = 0; step < wizardStepCount; ++step)
            if (wizard.getStepButton(step).isEnabled())
                enabled.add(wizard.getStepButton(step).getButtonText());
        return enabled;
    }

    nerrow::test::RecordingDialogs dialogs;
};

} // namespace quorvale::test
