/*
 * Declares a Dialogs implementation built on JUCE types. Its message-box overrides take an icon, a
 * title, a message, button texts and an associated component; the two-button box returns a bool.
 * The open and save browsers each take a title, a starting file and file patterns, and return a
 * juce::File. A DialogWindow's launch options are taken by reference, either for a modal run that
 * returns an int or for an asynchronous launch.
 */
#pragma once

#include "platform/gui/Dialogs.h"

namespace nerrow
{

class JuceDialogs : public Dialogs
{
public:
    void showMessageBox(juce::MessageBoxIconType icon, const juce::String& title,
                        const juce::String& message, const juce::String& buttonText,
                        juce::Component* associatedComponent) override;
    void showMessageBoxAsync(juce::MessageBoxIconType icon, const juce::String& title,
                             const juce::String& message, const juce::String& buttonText,
                             juce::Component* associatedComponent) override;
    bool showOkCancelBox(juce::MessageBoxIconType icon, const juce::String& title,
                         const juce::String& message, const juce::String& button1Text,
                         const juce::String& button2Text,
                         juce::Component* associatedComponent) override;
    juce::File browseForFileToOpen(const juce::String& title, const juce::File& initial,
                                   const juce::String& filePatterns) override;
    juce::File browseForFileToSave(const juce::String& title, const juce::File& initial,
                                   const juce::String& filePatterns,
                                   bool warnAboutOverwriting) override;
    int runModal(juce::DialogWindow::LaunchOptions& options) override;
    void launchAsync(juce::DialogWindow::LaunchOptions& options) override;
};

} // namespace nerrow
