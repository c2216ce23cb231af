#include "platform/gui/PathBox.h"

#include "platform/gui/ChoicePanelDialog.h"
#include "platform/gui/Dialogs.h"

namespace nerrow
{

namespace
{

juce::Component* activeWindow()
{
    return juce::TopLevelWindow::getActiveTopLevelWindow();
}

} // namespace

PathBox::PathBox(const FileRequest& request)
{
    const auto proposed = startingFile(request.initial);
    proposedFolder = proposed.isDirectory() ? proposed : proposed.getParentDirectory();

    pathEditor.setMultiLine(false);
    pathEditor.setSelectAllWhenFocused(true);
    pathEditor.setText(startingPathText(proposed), false);
    pathEditor.onReturnKey = [this] { confirm(); };
    // The text box keeps Escape from the dialog, so it closes the dialog itself.
    pathEditor.onEscapeKey = [this] { close(0); };
    addAndMakeVisible(pathEditor);

    okButton.onClick = [this] { confirm(); };
    addAndMakeVisible(okButton);
    cancelButton.onClick = [this] { close(0); };
    addAndMakeVisible(cancelButton);

    setSize(560, 96);
}

juce::File PathBox::getChosenFile() const
{
    const auto text = pathEditor.getText();
    if (text.isEmpty())
        return {};
    if (juce::File::isAbsolutePath(text))
        return juce::File(text);
    return proposedFolder.getChildFile(text);
}

void PathBox::confirm()
{
    if (getChosenFile() != juce::File())
        close(1);
}

void PathBox::close(int result)
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState(result);
}

void PathBox::resized()
{
    auto area = getLocalBounds().reduced(12);
    pathEditor.setBounds(area.removeFromTop(28));
    auto buttons = area.removeFromBottom(28);
    cancelButton.setBounds(buttons.removeFromRight(90));
    buttons.removeFromRight(8);
    okButton.setBounds(buttons.removeFromRight(90));
}

void PathBox::parentHierarchyChanged()
{
    // The path is typed at once, over the proposal, as in the desktop's dialogs.
    juce::Component::SafePointer<juce::TextEditor> editor(&pathEditor);
    juce::MessageManager::callAsync(
        [editor]
        {
            if (editor != nullptr && editor->isShowing())
                editor->grabKeyboardFocus();
        });
}

juce::File PathBox::ask(const FileRequest& request)
{
    auto current = request;
    for (;;)
    {
        PathBox box(current);
        if (runChoicePanelDialog(box, request.title, activeWindow()) != 1)
            return {};
        const auto chosen = box.getChosenFile();
        if (!request.save || !request.warnAboutOverwriting || !chosen.exists())
            return chosen;
        // JUCE's own chooser's question and answers.
        if (dialogs().showOkCancelBox(juce::MessageBoxIconType::WarningIcon,
                                      TRANS("File already exists"),
                                      TRANS("There's already a file called: FLNM")
                                              .replace("FLNM", chosen.getFullPathName()) +
                                          "\n\n" + TRANS("Are you sure you want to overwrite it?"),
                                      TRANS("Overwrite"), TRANS("Cancel"), nullptr))
            return chosen;
        current.initial = chosen;
    }
}

} // namespace nerrow
