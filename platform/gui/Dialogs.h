#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nerrow
{

// Every message box, OK/Cancel box, file chooser and modal dialog of the program goes through
// the process-wide dialog layer, so that tests can see what would be shown and answer it.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A modal message box with one button (the default "OK" when buttonText is empty).
    virtual void showMessageBox(juce::MessageBoxIconType icon, const juce::String& title,
                                const juce::String& message, const juce::String& buttonText,
                                juce::Component* associatedComponent) = 0;

    // A message box that returns at once and closes itself when answered.
    virtual void showMessageBoxAsync(juce::MessageBoxIconType icon, const juce::String& title,
                                     const juce::String& message, const juce::String& buttonText,
                                     juce::Component* associatedComponent) = 0;

    // A modal box with two buttons; true when the first one was chosen.
    virtual bool showOkCancelBox(juce::MessageBoxIconType icon, const juce::String& title,
                                 const juce::String& message, const juce::String& button1Text,
                                 const juce::String& button2Text,
                                 juce::Component* associatedComponent) = 0;

    // Modal file choosers; an empty juce::File when the user cancelled.
    virtual juce::File browseForFileToOpen(const juce::String& title, const juce::File& initial,
                                           const juce::String& filePatterns) = 0;
    virtual juce::File browseForFileToSave(const juce::String& title, const juce::File& initial,
                                           const juce::String& filePatterns,
                                           bool warnAboutOverwriting) = 0;

    // Runs a dialog modally and returns its modal result.
    virtual int runModal(juce::DialogWindow::LaunchOptions& options) = 0;

    // Opens a dialog that runs modally while the caller goes on.
    virtual void launchAsync(juce::DialogWindow::LaunchOptions& options) = 0;

    // Runs a dialog window of the caller's own modally and returns its modal result; for
    // windows whose close the caller must handle itself, which LaunchOptions cannot make.
    virtual int runModalWindow(juce::DialogWindow& window);
};

// The process-wide dialog layer: JUCE's own dialogs unless replaced.
Dialogs& dialogs();

// Replaces the process-wide layer; null restores JUCE's. The caller keeps ownership.
void setDialogs(Dialogs* dialogs);

class ScopedDialogs
{
public:
    explicit ScopedDialogs(Dialogs& dialogs);
    ~ScopedDialogs();

    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    Dialogs* previous;
};

} // namespace nerrow
