#pragma once

#include "app/MainApp.h"

// The one main window: native title bar with minimise and close, centred, fixed size, the
// editor panel as its content. Escape and the close button ask the application to quit.
class MainApp::MainWindow : public juce::DocumentWindow
{
public:
    explicit MainWindow(const juce::String& title);
    ~MainWindow() override;

    bool keyPressed(const juce::KeyPress& key) override;
    void closeButtonPressed() override;

    // A menu-bar model with no menus; the window never installs it.
    class MenuBar : public juce::MenuBarModel
    {
    public:
        juce::StringArray getMenuBarNames() override { return {}; }
        juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
        void menuItemSelected(int, int) override {}
    };

private:
    MenuBar menuBar;
    juce::PopupMenu popupMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};
