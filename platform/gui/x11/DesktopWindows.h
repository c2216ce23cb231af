#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nerrow
{

// How the program's windows are put on the desktop: the main window, the wizard, every dialog
// run through the dialog layer and every message box.
//
// On X11, JUCE 7 makes a window's native window again each time its title bar, resizability or
// opacity changes while it is on the desktop; the first one is 128 x 128 in the top-left corner.
// A window manager still handling an earlier native window can leave the shown one at that size
// and place. So our windows are made off the desktop, given their content, title bar and
// resizability, centred, and then put on the desktop here: one native window, made with its
// final size, place and flags, and painted once, before it is shown. Where the window manager
// tells the frame it will give the window, the frame is centred rather than the content.
void putOnDesktopCentred(juce::TopLevelWindow& window, juce::Component* centreAround);

// A dialog window for the launch options, as JUCE's own but put on the desktop only once it is
// complete; hidden by its close button and, where the options say, by Escape.
std::unique_ptr<juce::DialogWindow> makeDialogWindow(juce::DialogWindow::LaunchOptions& options);

// A message box for the options, made by the look and feel as JUCE's own (kind, icon, texts,
// buttons and keys), but put on the desktop as the windows above, ready for its modal run. JUCE's
// AlertWindow puts itself on the desktop when it is made and is first painted only once shown:
// under a window manager still framing it, that first paint sent it to the corner for good.
std::unique_ptr<juce::AlertWindow> makeMessageBox(const juce::MessageBoxOptions& options);

} // namespace nerrow
