#pragma once

#include "core/ProductId.h"
#include "firmware/WizardTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvale
{

// A small upgrade panel for the product upgraded through the boot-loader tool. Its buttons have
// no upgrade action yet: Cancel closes the enclosing dialog, F1 shows the About box.
class BlhostFwugComponent : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int panelWidth = 500;
    static constexpr int panelHeight = 310;

    BlhostFwugComponent(int productId, bool online);
    ~BlhostFwugComponent() override;

    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    juce::StringRef getAppName() const { return appName; }
    juce::StringRef getAppVersion() const { return appVersion; }
    juce::StringRef getReleaseYears() const { return releaseYears; }
    ProductId getProductId() const { return productId; }

    void showAbout();
    // The enclosing dialog performs its close-button action.
    void closeDialog();

private:
    const juce::StringRef appName = wizardText::upgraderName;
    const juce::StringRef appVersion = wizardText::upgraderVersion;
    const juce::StringRef releaseYears = wizardText::upgraderReleaseYears;

    const bool online;
    const ProductId productId;

    double progress = 0.0;
    juce::Label progressLabel;
    juce::Label firstInfoLabel;
    juce::Label secondInfoLabel;
    juce::ProgressBar progressBar{progress};
    juce::TextButton loadFirmwareButton;
    juce::TextButton updateNameButton;
    juce::TextButton okButton;
    juce::TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BlhostFwugComponent)
};

} // namespace quorvale
