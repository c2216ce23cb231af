#include "platform/gui/JuceDialogs.h"

#include "platform/gui/DesktopWindows.h"

namespace nerrow
{

void JuceDialogs::showMessageBox(juce::MessageBoxIconType icon, const juce::String& title,
                                 const juce::String& message, const juce::String& buttonText,
                                 juce::Component* associatedComponent)
{
    juce::AlertWindow::showMessageBox(icon, title, message, buttonText, associatedComponent);
}

void JuceDialogs::showMessageBoxAsync(juce::MessageBoxIconType icon, const juce::String& title,
                                      const juce::String& message, const juce::String& buttonText,
                                      juce::Component* associatedComponent)
{
    juce::AlertWindow::showMessageBoxAsync(icon, title, message, buttonText, associatedComponent);
}

bool JuceDialogs::showOkCancelBox(juce::MessageBoxIconType icon, const juce::String& title,
                                  const juce::String& message, const juce::String& button1Text,
                                  const juce::String& button2Text,
                                  juce::Component* associatedComponent)
{
    return juce::AlertWindow::showOkCancelBox(icon, title, message, button1Text, button2Text,
                                              associatedComponent, nullptr);
}

juce::File JuceDialogs::browseForFileToOpen(const juce::String& title, const juce::File& initial,
                                            const juce::String& filePatterns)
{
    juce::FileChooser chooser(title, initial, filePatterns, true);
    if (chooser.browseForFileToOpen())
        return chooser.getResult();
    return {};
}

juce::File JuceDialogs::browseForFileToSave(const juce::String& title, const juce::File& initial,
                                            const juce::String& filePatterns,
                                            bool warnAboutOverwriting)
{
    juce::FileChooser chooser(title, initial, filePatterns, true);
    if (chooser.browseForFileToSave(warnAboutOverwriting))
        return chooser.getResult();
    return {};
}

int JuceDialogs::runModal(juce::DialogWindow::LaunchOptions& options)
{
    // The modal manager deletes the window once its run ends, as JUCE's own runModal does.
    auto* window = makeDialogWindow(options).release();
    window->enterModalState(true, nullptr, true);
    return window->runModalLoop();
}

void JuceDialogs::launchAsync(juce::DialogWindow::LaunchOptions& options)
{
    makeDialogWindow(options).release()->enterModalState(true, nullptr, true);
}

} // namespace nerrow
