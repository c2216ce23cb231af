#pragma once

#include "core/ProductId.h"
#include "firmware/MidiInputHandler.h"
#include "firmware/UploadOwner.h"
#include "firmware/WizardState.h"
#include "firmware/WizardTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvale
{

// The firmware upgrade wizard: five steps, each started by its own button (Connect, Enter,
// Activate, Select Version or Load File, Upgrade), with a progress bar and the dialog's title as
// its status line. It lives for one modal run of a WizardDialogWindow, which owns it.
class FirmwareUpgradeComponent : public juce::Component,
                                 public juce::Button::Listener,
                                 public UploadOwner
{
public:
    using MidiInputHandler = quorvale::MidiInputHandler;

    static constexpr int wizardWidth = 514;
    static constexpr int wizardHeight = 464;

    // The service-mode keys; the wizard shows no hint of them.
    static constexpr int automaticKey = 'A';
    static constexpr int repeatKey = 'R';
    static constexpr int manualKey = 'M';
    static constexpr int tolerantKey = 'T';
    static constexpr int anyProductKey = 'P';

    FirmwareUpgradeComponent(int productId, bool online);
    ~FirmwareUpgradeComponent() override;

    // A user's close: ignored while a step runs or the automatic mode is on.
    void userTriedToCloseWindow() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    // Step state: the last step reached (-1 to 4) decides which step buttons are enabled.
    void setCurrentStep(int step);
    void updateStepButtons();
    void setBusy(bool busy);

    // The title becomes the base title, and ": " and the text when there is one.
    void setStatus(const juce::String& text);
    // The Connect step's success path; in the automatic mode it goes on with Enter.
    bool deviceChosen(int productId);
    void setProductId(int productId);

    // Closes the enclosing dialog; while a step runs, once the outermost step has returned.
    void closeWizard();
    void showAbout();

    juce::StringRef getAppName() const { return appName; }
    juce::StringRef getAppVersion() const { return appVersion; }
    juce::StringRef getReleaseYears() const { return releaseYears; }

    bool isUpgradeModePortName(const juce::String& name) const;

    // The steps, started by their buttons or chained in the automatic mode.
    void connectStep();
    void enterStep();
    void activateStep();
    void selectFirmwareStep();
    void upgradeStep();

    // Takes every unit out of upgrade mode; true when no upgrade-mode output is left.
    bool leaveUpgradeMode();
    void showFirmwareWarning(const juce::String& text);
    void leaveUpgradeModeAndClose();
    void warnLeaveAndClose(const juce::String& text);

    int getCurrentProductId() const override;
    void setUploadProgress(int step, int done, int total) override;
    // Progress within the upload step itself.
    void setUploadProgress(int done, int total);
    void setProgressText(const juce::String& text) override;

    // The upload engine, made on first need.
    MidiInputHandler& getUploadEngine();

    int getCurrentStep() const;
    double getProgress() const;
    bool isOnline() const { return online; }
    // True while a step (or a step it chained into) runs.
    bool isStepRunning() const { return runningSteps > 0; }
    juce::TextButton& getStepButton(int step) { return stepButtons[step]; }
    const juce::Label& getProgressLabel() const { return progressLabel; }

private:
    // Marks a step as running for its whole length, however it was started; a close the wizard
    // asked for meanwhile happens once the outermost one returns.
    class RunningStep
    {
    public:
        explicit RunningStep(FirmwareUpgradeComponent& wizard);
        ~RunningStep();

        RunningStep(const RunningStep&) = delete;
        RunningStep& operator=(const RunningStep&) = delete;

    private:
        FirmwareUpgradeComponent& wizard;
    };

    void setWindowTitle(const juce::String& title);
    void startStep(int step);

    // The Connect step's parts. The boot-loader route is true when it chose the device itself,
    // without the device dialog.
    struct ConnectError;
    bool connectBootLoaderUnit(ConnectError& error);
    void waitForCandidatePort();
    void reportConnectError(const ConnectError& error);

    const juce::StringRef appName = wizardText::upgraderName;
    const juce::StringRef appVersion = wizardText::upgraderVersion;
    const juce::StringRef releaseYears = wizardText::upgraderReleaseYears;

    bool online;
    const bool launchOnline;
    juce::TooltipWindow tooltipWindow{this, 0};

    ProductId productId;
    int pid;
    const int launchPid;

    juce::Label stepLabels[wizardStepCount];
    juce::Label stepCaptions[wizardStepCount];
    juce::Label stepTexts[wizardStepCount];
    juce::TextButton stepButtons[wizardStepCount];
    juce::Label noteCaption;
    juce::Label noteText;
    juce::Label progressLabel;

    juce::CriticalSection stepLock;
    int currentStep = -1;
    double progress = 0.0;
    juce::ProgressBar progressBar{progress};

    juce::String deviceName;
    juce::String upgradePortName;
    juce::File firmwareFile;
    int previousPid;
    juce::ValueTree firmwares;
    std::unique_ptr<MidiInputHandler> midiHandler;

    int runningSteps = 0;
    bool closePending = false;
    // While the Upgrade step finishes, the step buttons are enabled but the step still resets the
    // step row and the device's names: a step clicked then waits for that, or the reset would
    // undo it.
    bool upgradeFinishing = false;
    int stepClickedMeanwhile = -1;
    // Escape presses so far: a download ends on a press made while it runs, even when
    // abortRequested was already set by an earlier one.
    int escapePresses = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FirmwareUpgradeComponent)
};

} // namespace quorvale
