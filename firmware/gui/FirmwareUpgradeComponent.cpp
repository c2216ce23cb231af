/*
 * Runs the five-step upgrade wizard inside a dialog. Each step button goes through startStep,
 * which wraps the step in a RunningStep guard, so a close asked for during a step waits until the
 * outermost step returns. currentStep and progress are shared with the upload engine through
 * UploadOwner callbacks and are guarded by stepLock, while the progress bar reads progress
 * directly. Button enabling follows currentStep, hidden letter keys toggle service modes, and the
 * window title serves as the status line.
 */
#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"

#include "core/ProductCatalogue.h"
#include "firmware/EnterUpgradeMessage.h"
#include "firmware/PortNameRules.h"
#include "firmware/WizardTexts.h"
#include "firmware/gui/UpgraderAbout.h"
#include "firmware/gui/WizardDialogWindow.h"
#include "platform/UpgradeTool.h"

namespace quorvale
{

namespace
{

// Layout: the step row of five cells and the instruction rows below it.
constexpr int cellWidth = 90;
constexpr int cellGap = 6;
// Five cells of 90 plus a 6 gap each make the row 480 wide; resized centres it.
constexpr int stepRowWidth = wizardStepCount * (cellWidth + cellGap);
constexpr int rowCaptionWidth = 70;
constexpr int rowTextHeight = 50;

// Shared label setup: black text in the given justification, set without notification, made
// visible in parent.
void showLabel(juce::Component& parent, juce::Label& label, const juce::String& text,
               juce::Justification justification)
{
    label.setText(text, juce::dontSendNotification);
    label.setJustificationType(justification);
    label.setColour(juce::Label::textColourId, juce::Colours::black);
    parent.addAndMakeVisible(label);
}

} // namespace

FirmwareUpgradeComponent::RunningStep::RunningStep(FirmwareUpgradeComponent& wizardToUse)
    : wizard(wizardToUse)
{
    // A step chained by a direct call, as deviceChosen calls enterStep, runs under its caller's
    // guard and adds none of its own.
    ++wizard.runningSteps;
}

FirmwareUpgradeComponent::RunningStep::~RunningStep()
{
    // Only the last guard to end performs a pending close; the flag is cleared first, and
    // closeWizard then sees no running step and closes.
    if (--wizard.runningSteps == 0 && wizard.closePending)
    {
        wizard.closePending = false;
        wizard.closeWizard();
    }
}

FirmwareUpgradeComponent::FirmwareUpgradeComponent(int productIdToUse, bool onlineToUse)
    : online(onlineToUse), launchOnline(onlineToUse), productId(productIdToUse),
      pid(productIdToUse), launchPid(productIdToUse), previousPid(productIdToUse)
{
    // specialFamilySelected is 1 or 0 depending on the launch product.
    specialFamilySelected = isSpecialFamilyProduct(launchPid) ? 1 : 0;

    // The automatic mode is shared wizard state and is turned off for a boot-loader product, so
    // the constructor never chains into Connect for it.
    bootLoaderProduct = isBlhostProduct(launchPid);
    if (bootLoaderProduct)
        automaticMode = false;

    // The shared service-mode state is reset each time a wizard is built, with acceptAnyProduct
    // starting on.
    upgradeToolPath = nerrow::defaultUpgradeToolPath;
    tolerantMode = false;
    abortRequested = false;
    finishedRuns = 0;
    acceptAnyProduct = true;

    // Only an online wizard starts with an empty firmwares tree; offline it stays an invalid
    // ValueTree.
    if (online)
        firmwares = juce::ValueTree("firmwares");

    showLabel(*this, progressLabel, wizardText::progressCaption, juce::Justification::centred);
    progressBar.setPercentageDisplay(true);
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colours::skyblue);
    addAndMakeVisible(progressBar);

    for (int step = 0; step < wizardStepCount; ++step)
    {
        showLabel(*this, stepLabels[step], stepLabel(step), juce::Justification::centred);
        showLabel(*this, stepCaptions[step], stepLabel(step) + ":", juce::Justification::topLeft);
        showLabel(*this, stepTexts[step], stepInstruction(step, online),
                  juce::Justification::topLeft);
        // A minimum horizontal scale of 1 keeps the instruction text at full width instead of
        // squeezing it.
        stepTexts[step].setMinimumHorizontalScale(1.0f);

        stepButtons[step].setButtonText(stepButtonCaption(step, online));
        stepButtons[step].addListener(this);
        addAndMakeVisible(stepButtons[step]);
    }

    showLabel(*this, noteCaption, wizardText::noteCaption, juce::Justification::topLeft);
    showLabel(*this, noteText, wizardText::note, juce::Justification::topLeft);

    // Keyboard focus lets keyPressed see F1, Escape and the service letters.
    setWantsKeyboardFocus(true);
    updateStepButtons();
    setSize(wizardWidth, wizardHeight);

    // Before the dialog exists: titles set meanwhile have no window to go to.
    if (automaticMode)
    {
        // The guard keeps any close requested during the automatic Connect step from running until
        // the step returns.
        const RunningStep running(*this);
        connectStep();
    }
}

FirmwareUpgradeComponent::~FirmwareUpgradeComponent()
{
    for (auto& button : stepButtons)
        button.removeListener(this);
}

void FirmwareUpgradeComponent::userTriedToCloseWindow()
{
    // A close is dropped here, not deferred, while any of these holds; closePending is only set by
    // closeWizard.
    if (automaticMode || wizardBusy || isStepRunning())
        return;
    closeWizard();
}

void FirmwareUpgradeComponent::paint(juce::Graphics&) {}

bool FirmwareUpgradeComponent::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // A letter key's code comes in lower case on Linux and in upper case on Windows.
    const auto letter = (int) juce::CharacterFunctions::toUpperCase((juce::juce_wchar) code);
    if (code == juce::KeyPress::escapeKey)
    {
        // Escape also ends the repeat mode, and each press is counted apart from the flag.
        abortRequested = true;
        repeatMode = false;
        ++escapePresses;
    }
    else if (code == juce::KeyPress::F1Key)
    {
        showAbout();
    }
    else if (!key.getModifiers().isAnyModifierKeyDown())
    {
        // The service letters act only without modifiers, so shortcuts such as Ctrl+A toggle
        // nothing.
        if (letter == automaticKey)
        {
            automaticMode = !automaticMode;
        }
        else if (letter == repeatKey)
        {
            repeatMode = !repeatMode;
            abortRequested = false;
        }
        else if (letter == manualKey)
        {
            online = !online;
            // The title is rebuilt from the base title, with a dot when tolerant and " [M]" when
            // offline.
            setWindowTitle(firmwareBaseTitle() + (tolerantMode ? "." : "") +
                           (online ? "" : " [M]"));
        }
        else if (letter == tolerantKey)
        {
            tolerantMode = !tolerantMode;
            setWindowTitle(juce::String(wizardText::title) + (tolerantMode ? "." : ""));
        }
        else if (letter == anyProductKey)
        {
            acceptAnyProduct = !acceptAnyProduct;
        }
    }

    // No key counts as used, the service keys included.
    return juce::Component::keyPressed(key);
}

void FirmwareUpgradeComponent::resized()
{
    const int width = getWidth();
    progressLabel.setBounds(0, 10, width, 20);
    progressBar.setBounds(40, 36, width - 80, 24);

    // With width 514 and a 480-wide row, x0 is 257 − 240 = 17, and cell i starts at 17 + 96·i.
    const int x0 = width / 2 - stepRowWidth / 2;
    const int y = progressBar.getBottom() + 6;
    for (int step = 0; step < wizardStepCount; ++step)
    {
        const int x = x0 + step * (cellWidth + cellGap);
        stepLabels[step].setBounds(x, y, cellWidth, 20);
        stepButtons[step].setBounds(x, y + 26, cellWidth, 20);
    }

    // Step 1, the note, then steps 2 to 5.
    const std::pair<juce::Label*, juce::Label*> rows[] = {
        {&stepCaptions[0], &stepTexts[0]}, {&noteCaption, &noteText},
        {&stepCaptions[1], &stepTexts[1]}, {&stepCaptions[2], &stepTexts[2]},
        {&stepCaptions[3], &stepTexts[3]}, {&stepCaptions[4], &stepTexts[4]},
    };
    // The caption and text rows stack below the step buttons, each 6 pixels under the previous
    // text.
    int rowY = stepButtons[0].getBottom() + 18;
    for (const auto& [caption, text] : rows)
    {
        caption->setBounds(x0, rowY, rowCaptionWidth, 20);
        // The text starts after the caption and gap, at 17 + 70 + 6 = 93, and is 514 − 87 − 20 =
        // 407 wide.
        text->setBounds(x0 + rowCaptionWidth + cellGap, rowY, width - (x0 + rowCaptionWidth) - 20,
                        rowTextHeight);
        rowY = text->getBottom() + 6;
    }
}

void FirmwareUpgradeComponent::buttonClicked(juce::Button* button)
{
    for (int step = 0; step < wizardStepCount; ++step)
    {
        if (button != &stepButtons[step])
            continue;
        // While the Upgrade step finishes, only the first click is remembered; later ones are
        // dropped.
        if (!upgradeFinishing)
            startStep(step);
        else if (stepClickedMeanwhile < 0)
            stepClickedMeanwhile = step;
    }
}

void FirmwareUpgradeComponent::startStep(int step)
{
    // The guard spans the whole step, including any step it chains into by direct call.
    const RunningStep running(*this);
    switch (step)
    {
    case 0:
        connectStep();
        break;
    case 1:
        enterStep();
        break;
    case 2:
        activateStep();
        break;
    case 3:
        selectFirmwareStep();
        break;
    case 4:
        upgradeStep();
        break;
    default:
        break;
    }
}

void FirmwareUpgradeComponent::setCurrentStep(int step)
{
    // A negative step resets the row, so only Connect is enabled and the bar empties.
    if (step < 0)
    {
        currentStep = -1;
        progress = 0.0;
        updateStepButtons();
        return;
    }

    const juce::ScopedLock lock(stepLock);
    // Reaching step s fills (s + 1) / 5 of the bar: Connect gives 0.2 and Upgrade gives 1.0.
    progress = (step + 1) / (double) wizardStepCount;
    currentStep = step;
    updateStepButtons();
    // Each time the automatic mode reaches the last step, finishedRuns grows by one.
    if (automaticMode && step == wizardStepCount - 1)
        ++finishedRuns;
}

void FirmwareUpgradeComponent::updateStepButtons()
{
    // Buttons up to the next step are enabled: at -1 only Connect, after Enter (1) the first
    // three, after the last step all five, and at 5 or more none.
    int enabled = 0;
    if (currentStep < 0)
        enabled = 1;
    else if (currentStep < wizardStepCount)
        enabled = currentStep + 2;

    for (int step = 0; step < wizardStepCount; ++step)
        stepButtons[step].setEnabled(step < enabled);
}

void FirmwareUpgradeComponent::setBusy(bool busy)
{
    // Clearing busy enables all five buttons; the step-based pattern returns only when
    // updateStepButtons runs again.
    wizardBusy = busy;
    for (auto& button : stepButtons)
        button.setEnabled(!busy);
}

void FirmwareUpgradeComponent::setStatus(const juce::String& text)
{
    setWindowTitle(text.isEmpty() ? firmwareBaseTitle() : firmwareBaseTitle() + ": " + text);
}

bool FirmwareUpgradeComponent::deviceChosen(int newProductId)
{
    setProductId(newProductId);
    setWindowTitle(firmwareBaseTitle() + ": " + getProductName(newProductId));
    setCurrentStep(0);
    // In automatic mode, unless tolerant, Enter runs directly under the caller's RunningStep
    // guard.
    if (automaticMode && !tolerantMode)
        enterStep();
    return true;
}

void FirmwareUpgradeComponent::setProductId(int newProductId)
{
    pid = newProductId;
    // Both ids are set together, so getCurrentProductId and the typed id agree.
    productId = ProductId(newProductId);
}

void FirmwareUpgradeComponent::closeWizard()
{
    // Closing ends the modal run, after which the dialog deletes the wizard: never under a step.
    if (isStepRunning())
    {
        // The close is kept for the last RunningStep to perform when it ends.
        closePending = true;
        return;
    }

    // A WizardDialogWindow is closed through its own close(); any other dialog gets its
    // close-button action.
    if (auto* window =
            dynamic_cast<WizardDialogWindow*>(findParentComponentOfClass<juce::DialogWindow>()))
        window->close();
    else if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->closeButtonPressed();
}

void FirmwareUpgradeComponent::showAbout()
{
    showUpgraderAbout(appName, appVersion, releaseYears, this);
}

bool FirmwareUpgradeComponent::isUpgradeModePortName(const juce::String& name) const
{
    return quorvale::isUpgradeModePortName(name);
}

int FirmwareUpgradeComponent::getCurrentProductId() const
{
    return pid;
}

void FirmwareUpgradeComponent::setUploadProgress(int step, int done, int total)
{
    const juce::ScopedLock lock(stepLock);
    // Progress in step s is s / 5 plus up to 0.2 for done of total: step 3 with 50 of 100 gives
    // 0.6 + 0.1 = 0.7.
    progress = step / (double) wizardStepCount + (double) done / (double) total * 0.2;
}

void FirmwareUpgradeComponent::setUploadProgress(int done, int total)
{
    const juce::ScopedLock lock(stepLock);
    // The upload step's share starts at 0.8, so 30 of 60 gives 0.8 + 0.1 = 0.9.
    progress = 0.8 + (double) done / (double) total * 0.2;
}

void FirmwareUpgradeComponent::setProgressText(const juce::String& text)
{
    progressLabel.setText(text, juce::dontSendNotification);
}

FirmwareUpgradeComponent::MidiInputHandler& FirmwareUpgradeComponent::getUploadEngine()
{
    // The engine is made on first use and then kept for the wizard's lifetime.
    if (midiHandler == nullptr)
        midiHandler = std::make_unique<MidiInputHandler>(*this);
    return *midiHandler;
}

int FirmwareUpgradeComponent::getCurrentStep() const
{
    const juce::ScopedLock lock(stepLock);
    return currentStep;
}

double FirmwareUpgradeComponent::getProgress() const
{
    const juce::ScopedLock lock(stepLock);
    return progress;
}

void FirmwareUpgradeComponent::setWindowTitle(const juce::String& title)
{
    // A DialogWindow ancestor is tried first, then any DocumentWindow; without either, the title
    // goes nowhere.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->setName(title);
    else if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName(title);
}

} // namespace quorvale
