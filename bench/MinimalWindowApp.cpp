#include <juce_gui_basics/juce_gui_basics.h>

// The yardstick of the start-up benchmark: a JUCE application built with the same modules and
// flags as the editor, whose window is made as the editor's is (off the desktop at its final size
// and place, painted once, then shown) and shows what every window of the editor needs at the
// least: the editor's client size and one line of text in the editor's font.
class MinimalWindowApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Minimal window"; }
    const juce::String getApplicationVersion() override { return "1"; }

    void initialise(const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow>(
            getApplicationName(), juce::Colour(0xffeeeeee),
            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
        window->setUsingNativeTitleBar(true);
        window->setContentOwned(new Content(), true);
        window->setResizable(false, false);
        window->centreAroundComponent(nullptr, window->getWidth(), window->getHeight());
        window->addToDesktop();
        if (auto* peer = window->getPeer())
        {
            peer->repaint(window->getLocalBounds());
            peer->performAnyPendingRepaintsNow();
        }
        window->setVisible(true);
    }

    void shutdown() override { window.reset(); }

private:
    class Content : public juce::Component
    {
    public:
        Content()
        {
            // A caption of the editor's, in the font its captions use.
            label.setText("Control Mode", juce::dontSendNotification);
            label.setColour(juce::Label::textColourId, juce::Colours::black);
            label.setJustificationType(juce::Justification::centred);
            addAndMakeVisible(label);
            setSize(979, 473);
        }

        void resized() override { label.setBounds(45, 388, 200, 22); }

    private:
        juce::Label label;
    };

    std::unique_ptr<juce::DocumentWindow> window;
};

START_JUCE_APPLICATION(MinimalWindowApp)
