/*
 * Builds a fixed-size upgrade panel with a caption, a percentage progress bar bound to the
 * progress member, two empty info labels and four text buttons at fixed coordinates. The panel
 * listens to its own four buttons from construction until destruction. Only Cancel acts, by asking
 * the enclosing dialog to close. F1 opens the About box with the upgrader's name, version and
 * years.
 */
#include "firmware/gui/BlhostFwugComponent.h"
#include "interp/SharedObjects.h"

#include "firmware/WizardTexts.h"
#include "firmware/gui/UpgraderAbout.h"

namespace quorvale
{

namespace
{

// Shared setup for the three labels: centred black text, set without notifying listeners, and made
// a visible child of parent.
void showCentredLabel(juce::Component& parent, juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colours::black);
    parent.addAndMakeVisible(label);
}

} // namespace

BlhostFwugComponent::BlhostFwugComponent(int productIdToUse, bool onlineToUse)
    : online(onlineToUse), productId(productIdToUse)
{
    showCentredLabel(*this, progressLabel, wizardText::progressCaption);
    showCentredLabel(*this, firstInfoLabel, {});
    showCentredLabel(*this, secondInfoLabel, {});

    progressBar.setPercentageDisplay(true);
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colours::skyblue);
    addAndMakeVisible(progressBar);

    loadFirmwareButton.setButtonText(wizardText::loadFirmwareButton);
    updateNameButton.setButtonText(wizardText::updateNameButton);
    okButton.setButtonText(wizardText::okButton);
    cancelButton.setButtonText(wizardText::cancelButton);
    for (auto* button : {&loadFirmwareButton, &updateNameButton, &okButton, &cancelButton})
    {
        button->addListener(this);
        addAndMakeVisible(button);
    }
    // The load-firmware button shows only when the panel starts offline; Update Name stays hidden,
    // and OK and Cancel start disabled.
    loadFirmwareButton.setVisible(!online);
    updateNameButton.setVisible(false);
    okButton.setEnabled(false);
    cancelButton.setEnabled(false);

    setSize(panelWidth, panelHeight);
}

BlhostFwugComponent::~BlhostFwugComponent()
{
    for (auto* button : {&loadFirmwareButton, &updateNameButton, &okButton, &cancelButton})
        button->removeListener(this);
}

void BlhostFwugComponent::paint(juce::Graphics&) {}

bool BlhostFwugComponent::keyPressed(const juce::KeyPress& key)
{
    // F1 still falls through to the base class, so the key is not reported as used here.
    if (key.getKeyCode() == juce::KeyPress::F1Key)
        showAbout();
    return juce::Component::keyPressed(key);
}

void BlhostFwugComponent::resized()
{
    // Fixed positions for the 500 by 310 panel: the 400-wide rows span x 50 to 450 and the centre
    // buttons x 170 to 330, both centred in the width.
    progressLabel.setBounds(50, 2, 400, 40);
    progressBar.setBounds(50, 51, 400, 24);
    firstInfoLabel.setBounds(50, 84, 400, 40);
    secondInfoLabel.setBounds(50, 126, 400, 40);
    loadFirmwareButton.setBounds(170, 175, 160, 24);
    updateNameButton.setBounds(170, 224, 160, 24);
    okButton.setBounds(50, 273, 160, 24);
    cancelButton.setBounds(290, 273, 160, 24);
}

void BlhostFwugComponent::buttonClicked(juce::Button* button)
{
    if (button == &cancelButton)
        closeDialog();
}

void BlhostFwugComponent::showAbout()
{
    showUpgraderAbout(appName, appVersion, releaseYears, this);
}

void BlhostFwugComponent::closeDialog()
{
    // Does nothing when the panel has no DialogWindow ancestor.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->closeButtonPressed();
}

} // namespace quorvale
