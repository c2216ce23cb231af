#include "platform/gui/PathBox.h"

#include "platform/gui/ChoicePanelDialog.h"

namespace nerrow
{

namespace
{

juce::Component* activeWindow()
{
    return juce::TopLevelWindow::getActiveTopLevelWindow();
}

} // namespace

PathBox::PathBox(const FileRequest& requestToUse) : request(requestToUse)
{
    const auto proposed = startingFile(request.initial);
    proposedFolder = proposed.isDirectory() ? proposed : proposed.getParentDirectory();

    pathEditor.setMultiLine(false);
    pathEditor.setSelectAllWhenFocused(true);
    pathEditor.setText(startingPathText(proposed), false);
    pathEditor.onReturnKey = [this] { confirm(); };
    // The text box keeps Escape from the dialog, so it closes the dialog itself.
    pathEditor.onEscapeKey = [this] { close(0); };
    // First in the focus order: the window hands the focus on to it.
    pathEditor.setExplicitFocusOrder(1);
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
    const auto typed = getChosenFile();
    if (typed == juce::File())
        return;
    const auto file = withPatternExtension(request, typed);
    if (!acceptChosenFile(request, file, false))
        return;
    accepted = file;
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
    // The path is typed at once, over the proposal, as in the desktop's dialogs. JUCE forgets a
    // component's request for the keyboard focus made while its window is not yet on the screen
    // (a window manager maps it later), and a window that wants the focus itself keeps what the
    // window manager then gives it. A window that does not want it hands it on to its first
    // part, the path, whenever it gets it, and the path selects its text as it takes it.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->setWantsKeyboardFocus(false);
}

juce::File PathBox::ask(const FileRequest& request)
{
    PathBox box(request);
    if (runChoicePanelDialog(box, request.title, activeWindow()) != 1)
        return {};
    return box.accepted;
}

} // namespace nerrow
