#include "app/MainWindow.h"
#include "interp/SharedObjects.h"

#include "app/ContentComponent.h"
#include "platform/gui/x11/DesktopWindows.h"

MainApp::MainWindow::MainWindow(const juce::String& title)
    : juce::DocumentWindow(title, juce::Colour(0xffeeeeee),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                           false)
{
    setUsingNativeTitleBar(true);
    setContentOwned(new ContentComponent(), true);
    // JUCE gives an activated window's keyboard focus to the window itself when it wants it, as
    // every top-level window does, and keys then reach only the window. Without that, the focus
    // goes on to its first part that wants it: the editor panel, at start and after every dialog.
    setWantsKeyboardFocus(false);
    setResizable(false, false);
    nerrow::putOnDesktopCentred(*this, nullptr);
    setVisible(true);
}

MainApp::MainWindow::~MainWindow() = default;

bool MainApp::MainWindow::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        juce::JUCEApplicationBase::quit();
        return true;
    }
    return juce::DocumentWindow::keyPressed(key);
}

void MainApp::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
