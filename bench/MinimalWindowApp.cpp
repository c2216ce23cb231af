#include <juce_gui_basics/juce_gui_basics.h>

// The yardstick of the start-up benchmark: a JUCE application that opens one empty window of
// the editor's size, built with the same modules and flags as the editor.
class MinimalWindowApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Minimal window"; }
    const juce::String getApplicationVersion() override { return "1"; }

    void initialise(const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow>(
            getApplicationName(), juce::Colour(0xffeeeeee),
            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true);
        window->setUsingNativeTitleBar(true);
        window->centreWithSize(979, 473);
        window->setVisible(true);
    }

    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};

START_JUCE_APPLICATION(MinimalWindowApp)
