#pragma once

#include "platform/gui/x11/X11Menders.h"
#include "tests/support/Waiting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Driving real windows under X the way a person does: the mouse and the keys through xdotool,
// with the message loop running meanwhile.
namespace nerrow::test
{

// Why windows cannot be driven here (no display, no xdotool); empty when they can.
juce::String whyNoScreen();

// Opens JUCE's display as the program has it: JUCE installs its X error handler only for an
// application, and the program installs the menders of JUCE's X11 code. A test that shows the
// fault one of them mends leaves it out. Call before the first window.
void setUpDisplay(X11Mender leftOut = X11Mender::none);

// Runs xdotool with the arguments while the message loop runs; its exit code (1 when a search
// found nothing), -1 when it could not start.
int xdotool(const juce::StringArray& arguments);

// Runs the message loop until the condition holds or the scaled bound is up; the condition's
// value.
bool waitUntilRunningMessages(const std::function<bool()>& condition,
                              int timeoutMs = effectTimeoutMs);

// The child button with this caption, or with an empty caption the child combo box; throws
// std::logic_error when there is none.
juce::Component& childControl(juce::Component& parent, const juce::String& buttonText);

// A click with the first mouse button in the middle of the component.
void clickOn(juce::Component& target);

// True once the X server shows the component's window. A window can be showing for JUCE a
// while before that on a busy machine, and clicks sent meanwhile reach nothing.
bool isOnScreen(juce::Component& component);

// True once the component's window is on screen at the size JUCE gave it and holds the input
// focus: clicks and keys sent now reach it. The program handles input in order, so a later
// click or key needs no wait unless the earlier one opened or closed a window. A window that is
// up without the focus is given it, as a window manager would: JUCE asks for the focus only
// once, and not at all while the server has not mapped the window yet.
bool readyForInput(juce::Component& component);

// Ends every modal loop once its time is up and fails the test, so that a dialog left up by a
// click or key that went astray fails its test instead of hanging it.
class ModalWatchdog : private juce::Timer
{
public:
    explicit ModalWatchdog(int timeoutMs = appearTimeoutMs);
    ~ModalWatchdog() override;

private:
    void timerCallback() override;
};

// Runs the steps in turn on the message thread while the modal loops run, each once its
// condition holds (polling for it within the scaled bound for a window to appear). A condition
// that never comes fails the test and ends every modal loop, so that a failing test does not
// hang. Steps still waiting when the script is destroyed never run.
class Script
{
public:
    void then(std::function<bool()> condition, std::function<void()> action);
    void start();

    // How many steps have run.
    size_t done = 0;

private:
    struct Step
    {
        std::function<bool()> condition;
        std::function<void()> action;
    };

    void poll(size_t index, int attempts);

    static constexpr int pollMs = 50;
    std::vector<Step> steps;
    // Expires with the script, so that a poll pending then does nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// Runs a dialog through runModal under a ModalWatchdog. The actions run in turn, each once the
// one before has run and the panel is ready for input again; showingAtAction notes whether it
// was still showing.
int runModalWithActions(juce::Component& panel, const std::vector<std::function<void()>>& actions,
                        std::vector<bool>& showingAtAction, const std::function<int()>& runModal);

} // namespace nerrow::test
