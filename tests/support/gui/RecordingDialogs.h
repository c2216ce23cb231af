#pragma once

#include "platform/gui/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace nerrow::test
{

// What a dialog call would have shown.
struct ShownDialog
{
    enum class Kind
    {
        messageBox,
        messageBoxAsync,
        okCancelBox,
        openFile,
        saveFile,
        modal,
        async
    };

    Kind kind;
    juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
    juce::String title;
    juce::String message;
    juce::StringArray buttons;
    juce::String filePatterns;
};

// The dialog layer of headless tests: records every dialog and answers from a script.
class RecordingDialogs : public nerrow::Dialogs
{
public:
    RecordingDialogs();
    ~RecordingDialogs() override;

    // Answers of OK/Cancel boxes in order; the first button when none is left.
    std::deque<bool> okCancelAnswers;
    // Files the choosers return in order; an empty file (cancelled) when none is left.
    std::deque<juce::File> fileAnswers;
    // Runs a modal dialog: sees the options (title, content) and returns the modal result.
    // Without it a modal run returns 0, as a dialog closed by its close button does.
    std::function<int(juce::DialogWindow::LaunchOptions&)> onRunModal;
    // Sees an asynchronous launch; the content is deleted afterwards when the options own it.
    std::function<void(juce::DialogWindow::LaunchOptions&)> onLaunchAsync;
    // Runs a caller's own dialog window modally and returns the modal result; without it the
    // run returns 0 at once.
    std::function<int(juce::DialogWindow&)> onRunModalWindow;

    std::vector<ShownDialog> shown;

    // The shown dialogs of one kind, in order.
    std::vector<ShownDialog> ofKind(ShownDialog::Kind kind) const;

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
    int runModalWindow(juce::DialogWindow& window) override;

private:
    nerrow::Dialogs* previous;
};

} // namespace nerrow::test
