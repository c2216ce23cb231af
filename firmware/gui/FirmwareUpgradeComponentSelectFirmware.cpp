// The Select Version or Load File step: a member of the wizard.

#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareFileRules.h"
#include "firmware/WizardTexts.h"
#include "firmware/gui/FirmwareSelectComponent.h"
#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"
#include "platform/gui/ChoicePanelDialog.h"
#include "platform/gui/Dialogs.h"

namespace quorvale
{

namespace
{

// Inverts the guard on entry and back on every way out, so that a nested start in the
// automatic mode runs with the guard off and leaves it set.
class InvertedLoadStepGuard
{
public:
    InvertedLoadStepGuard() { loadStepGuard = !loadStepGuard; }
    ~InvertedLoadStepGuard() { loadStepGuard = !loadStepGuard; }

    InvertedLoadStepGuard(const InvertedLoadStepGuard&) = delete;
    InvertedLoadStepGuard& operator=(const InvertedLoadStepGuard&) = delete;
};

} // namespace

void FirmwareUpgradeComponent::selectFirmwareStep()
{
    if (loadStepGuard && !automaticMode)
        return;

    setCurrentStep(2);
    stepButtons[0].setEnabled(false);
    stepButtons[1].setEnabled(false);

    auto& engine = getUploadEngine();
    const InvertedLoadStepGuard guard;

    const auto imageLoaded = [this, &engine]
    {
        engine.loadFirmware(firmwareFile);
        setCurrentStep(3);
        stepButtons[0].setEnabled(false);
        stepButtons[1].setEnabled(false);
    };

    bool catalogueHasEntries = false;
    if (online)
    {
        // The fetch's result is never shown: without an entry the file choice follows.
        firmwares = juce::ValueTree("firmwares");
        fetchFirmwareCatalogue(pid, firmwares);
        catalogueHasEntries = firmwares.getNumChildren() > 0;
    }

    if (catalogueHasEntries)
    {
        auto panel = std::make_unique<FirmwareSelectComponent>(firmwares);
        if (nerrow::runChoicePanelDialog(*panel, wizardText::versionDialogTitle, this) != 1)
            return;

        const auto url = panel->getSelectedFirmwareUrl();
        panel.reset();

        const juce::TemporaryFile download;
        firmwareFile = download.getFile();

        // Whatever the engine held before must not be written if this download fails.
        engine.clearFirmware();

        // Escape during the download ends it; one pressed before does not.
        const int escapePressesBefore = escapePresses;
        setBusy(true);
        const auto result = downloadFirmwareFile(url, firmwareFile,
                                                 [this, escapePressesBefore]
                                                 { return escapePresses != escapePressesBefore; });
        setBusy(false);
        setCurrentStep(2);

        if (result.wasOk())
            imageLoaded();
        else
            nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon,
                                             wizardText::downloadTitle, wizardText::downloadFailed,
                                             {}, this);
    }
    else
    {
        const auto chosen = nerrow::dialogs().browseForFileToOpen(wizardText::chooseFileTitle,
                                                                  firmwareFile, "*.bin");
        if (chosen == juce::File())
            return;

        firmwareFile = chosen;
        if (!firmwareFileMatchesProduct(firmwareFileNameToTest(firmwareFile),
                                        engine.getProductId()))
        {
            nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon,
                                             wizardText::loadFileTitle,
                                             wizardText::notMatchingFirmware, {}, this);
            return;
        }
        imageLoaded();
    }

    if (!abortRequested && automaticMode)
        upgradeStep();
}

} // namespace quorvale
