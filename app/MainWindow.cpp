#include "app/MainWindow.h"
#include "interp/SharedObjects.h"

#include "app/ContentComponent.h"

MainApp::MainWindow::MainWindow(const juce::String& title)
    : juce::DocumentWindow(title, juce::Colour(0xffeeeeee),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                           true)
{
    setUsingNativeTitleBar(true);
    setContentOwned(new ContentComponent(), true);
    centreWithSize(getWidth(), getHeight());
    // Fixed before it shows: on X11, changing this on a shown window makes JUCE create the
    // native window again, which a window manager can leave at its first size of 128 x 128.
    setResizable(false, false);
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
