/*
 * Runs a panel the caller owns as a fixed-size modal dialog through the process-wide dialog layer,
 * so a test that replaces the layer sees and answers it.
 */
#include "platform/gui/ChoicePanelDialog.h"

#include "platform/gui/Dialogs.h"

namespace nerrow
{

int runChoicePanelDialog(juce::Component& panel, const juce::String& title,
                         juce::Component* centreAround)
{
    juce::DialogWindow::LaunchOptions options;
    // Not owned: the window leaves the panel alive, so its choice can still be read.
    options.content.setNonOwned(&panel);
    options.dialogTitle = title;
    options.componentToCentreAround = centreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    return dialogs().runModal(options);
}

} // namespace nerrow
