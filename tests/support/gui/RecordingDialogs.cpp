/*
 * Installs itself as the program's dialog layer through nerrow::setDialogs for its lifetime and
 * puts the previous layer back on destruction, so instances nest when destroyed in reverse order.
 * Each call appends a ShownDialog to shown before answering, so a test can check both what was
 * asked and in what order. Answers come from queues read front first, or from optional callbacks;
 * an empty queue or an unset callback gives a fixed default.
 */
#include "tests/support/gui/RecordingDialogs.h"

namespace nerrow::test
{

// The previous layer is read before setDialogs replaces it, so the destructor can restore it.
RecordingDialogs::RecordingDialogs() : previous(&nerrow::dialogs())
{
    nerrow::setDialogs(this);
}

RecordingDialogs::~RecordingDialogs()
{
    nerrow::setDialogs(previous);
}

std::vector<ShownDialog> RecordingDialogs::ofKind(ShownDialog::Kind kind) const
{
    std::vector<ShownDialog> result;
    for (const auto& dialog : shown)
        if (dialog.kind == kind)
            result.push_back(dialog);
    return result;
}

void RecordingDialogs::showMessageBox(juce::MessageBoxIconType icon, const juce::String& title,
                                      const juce::String& message, const juce::String& buttonText,
                                      juce::Component*)
{
    // A message box has one button, whose text is the only entry in buttons; file patterns stay
    // empty.
    shown.push_back({ShownDialog::Kind::messageBox, icon, title, message, {buttonText}, {}});
}

void RecordingDialogs::showMessageBoxAsync(juce::MessageBoxIconType icon, const juce::String& title,
                                           const juce::String& message,
                                           const juce::String& buttonText, juce::Component*)
{
    shown.push_back({ShownDialog::Kind::messageBoxAsync, icon, title, message, {buttonText}, {}});
}

bool RecordingDialogs::showOkCancelBox(juce::MessageBoxIconType icon, const juce::String& title,
                                       const juce::String& message, const juce::String& button1Text,
                                       const juce::String& button2Text, juce::Component*)
{
    shown.push_back(
        {ShownDialog::Kind::okCancelBox, icon, title, message, {button1Text, button2Text}, {}});
    // An empty queue answers true, the first button: with okCancelAnswers {false}, the first box
    // gets false and every later one true.
    if (okCancelAnswers.empty())
        return true;
    const bool answer = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    return answer;
}

juce::File RecordingDialogs::browseForFileToOpen(const juce::String& title, const juce::File&,
                                                 const juce::String& filePatterns)
{
    // Only the title and patterns are recorded; the initial file is not.
    shown.push_back({ShownDialog::Kind::openFile, {}, title, {}, {}, filePatterns});
    if (fileAnswers.empty())
        return {};
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

juce::File RecordingDialogs::browseForFileToSave(const juce::String& title, const juce::File&,
                                                 const juce::String& filePatterns, bool)
{
    // Opening and saving share fileAnswers: with {a, b}, an open then a save get a and b.
    shown.push_back({ShownDialog::Kind::saveFile, {}, title, {}, {}, filePatterns});
    if (fileAnswers.empty())
        return {};
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

int RecordingDialogs::runModal(juce::DialogWindow::LaunchOptions& options)
{
    // The entry is pushed before the callback runs, so the callback already finds its own dialog
    // in shown.
    shown.push_back({ShownDialog::Kind::modal, {}, options.dialogTitle, {}, {}, {}});
    return onRunModal ? onRunModal(options) : 0;
}

void RecordingDialogs::launchAsync(juce::DialogWindow::LaunchOptions& options)
{
    shown.push_back({ShownDialog::Kind::async, {}, options.dialogTitle, {}, {}, {}});
    if (onLaunchAsync)
        onLaunchAsync(options);
}

int RecordingDialogs::runModalWindow(juce::DialogWindow& window)
{
    // Recorded as modal under the window's name, so ofKind cannot tell it from a runModal call.
    shown.push_back({ShownDialog::Kind::modal, {}, window.getName(), {}, {}, {}});
    return onRunModalWindow ? onRunModalWindow(window) : 0;
}

} // namespace nerrow::test
