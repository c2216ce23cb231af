#include "platform/gui/JuceDialogs.h"

#include "platform/gui/DesktopFileDialog.h"
#include "platform/gui/PathBox.h"
#include "platform/gui/x11/DesktopWindows.h"

namespace nerrow
{

namespace
{

// Never JUCE's own file browser: its folder listing overflows a heap buffer on a file name that
// is not valid UTF-8.
juce::File chooseFile(FileRequest request)
{
    const auto program =
        findDesktopFileDialog(juce::SystemStats::getEnvironmentVariable("PATH", {}));
    if (program == juce::File())
        return PathBox::ask(request);
    for (;;)
    {
        const auto answer = runDesktopFileDialog(program, request);
        if (!answer)
            return PathBox::ask(request);
        if (*answer == juce::File())
            return {};
        // The dialog asked about overwriting the name it returns, not about one with the
        // extension added.
        const auto file = withPatternExtension(request, *answer);
        if (acceptChosenFile(request, file, file == *answer))
            return file;
        // The desktop's own dialogs stay open on a refused name: this one is asked again there.
        request.initial = file;
    }
}

juce::MessageBoxOptions messageBox(juce::MessageBoxIconType icon, const juce::String& title,
                                   const juce::String& message,
                                   juce::Component* associatedComponent)
{
    return juce::MessageBoxOptions()
        .withIconType(icon)
        .withTitle(title)
        .withMessage(message)
        .withAssociatedComponent(associatedComponent);
}

// The buttons' texts JUCE gives where the caller gives none.
juce::String orDefault(const juce::String& text, const char* defaultText)
{
    return text.isEmpty() ? TRANS(defaultText) : text;
}

// Message boxes are made and run on the message thread, whichever thread asks, as JUCE's own.
void onMessageThread(std::function<void()> action)
{
    juce::MessageManager::getInstance()->callFunctionOnMessageThread(
        [](void* data) -> void*
        {
            (*static_cast<std::function<void()>*>(data))();
            return nullptr;
        },
        &action);
}

// Runs the box modally; the chosen button's result.
int runMessageBox(const juce::MessageBoxOptions& options)
{
    int result = 0;
    onMessageThread([&] { result = makeMessageBox(options)->runModalLoop(); });
    return result;
}

} // namespace

void JuceDialogs::showMessageBox(juce::MessageBoxIconType icon, const juce::String& title,
                                 const juce::String& message, const juce::String& buttonText,
                                 juce::Component* associatedComponent)
{
    runMessageBox(messageBox(icon, title, message, associatedComponent)
                      .withButton(orDefault(buttonText, "OK")));
}

void JuceDialogs::showMessageBoxAsync(juce::MessageBoxIconType icon, const juce::String& title,
                                      const juce::String& message, const juce::String& buttonText,
                                      juce::Component* associatedComponent)
{
    const auto options = messageBox(icon, title, message, associatedComponent)
                             .withButton(orDefault(buttonText, "OK"));
    // The modal manager deletes the box once it is answered.
    onMessageThread([&]
                    { makeMessageBox(options).release()->enterModalState(true, nullptr, true); });
}

bool JuceDialogs::showOkCancelBox(juce::MessageBoxIconType icon, const juce::String& title,
                                  const juce::String& message, const juce::String& button1Text,
                                  const juce::String& button2Text,
                                  juce::Component* associatedComponent)
{
    // The first button ends the run with 1, the second with 0.
    return runMessageBox(messageBox(icon, title, message, associatedComponent)
                             .withButton(orDefault(button1Text, "OK"))
                             .withButton(orDefault(button2Text, "Cancel"))) == 1;
}

juce::File JuceDialogs::browseForFileToOpen(const juce::String& title, const juce::File& initial,
                                            const juce::String& filePatterns)
{
    return chooseFile({title, initial, filePatterns, false, false});
}

juce::File JuceDialogs::browseForFileToSave(const juce::String& title, const juce::File& initial,
                                            const juce::String& filePatterns,
                                            bool warnAboutOverwriting)
{
    return chooseFile({title, initial, filePatterns, true, warnAboutOverwriting});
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
