/*
 * Drives real X windows for GUI tests. xdotool sends mouse and key events while the JUCE message
 * loop keeps dispatching, so windows react during the call. A separate Xlib connection reads the
 * server's own view of a window: mapped, at the size JUCE gave it, and focused. Script chains
 * steps on one-shot timers so they run inside modal loops. Each step's successor is scheduled
 * before its action runs, and ModalWatchdog cancels any modal loop still up when its timer fires.
 * runModalWithActions joins these around one dialog.
 */
#include "tests/support/gui/ScreenInput.h"
#include "tests/support/gui/FindChild.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <stdexcept>

namespace nerrow::test
{

juce::String whyNoScreen()
{
    // The checks run in order, so when both are missing only the display is reported.
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        return "needs an X display (run under xvfb-run)";
    if (!juce::File("/usr/bin/xdotool").existsAsFile())
        return "needs xdotool to drive the mouse and keyboard";
    return {};
}

void setUpDisplay(X11Mender leftOut)
{
    // JUCE treats the process as a standalone application when this factory is non-null. The
    // factory itself yields null. This has to happen before the first window is created.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return nullptr; };
    installX11Menders(leftOut);
}

int xdotool(const juce::StringArray& arguments)
{
    juce::StringArray command{"/usr/bin/xdotool"};
    command.addArray(arguments);
    juce::ChildProcess process;
    // Stream flags of 0 leave xdotool's output uncaptured, so it can never block on a full pipe.
    if (!process.start(command, 0))
        return -1;
    // The message loop runs meanwhile, so windows answer the events at once.
    while (process.isRunning())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return (int) process.getExitCode();
}

bool waitUntilRunningMessages(const std::function<bool()>& condition, int timeoutMs)
{
    // The deadline is fixed once, before the first check, so slow condition calls use up the bound
    // instead of extending it.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) scaledMs(timeoutMs);
    while (!condition() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    // The condition is checked once more after the loop, so one that became true during the last
    // dispatch round still counts, even past the deadline.
    return condition();
}

juce::Component& childControl(juce::Component& parent, const juce::String& buttonText)
{
    if (buttonText.isEmpty())
        return childOf<juce::ComboBox>(parent);
    return childOf<juce::Button>(parent, buttonText);
}

void clickOn(juce::Component& target)
{
    // Screen coordinates, because xdotool moves the pointer in root-window terms. For example,
    // screen bounds (100, 200, 80, 40) give a click at (140, 220).
    const auto centre = target.getScreenBounds().getCentre();
    xdotool({"mousemove", juce::String(centre.x), juce::String(centre.y), "click", "1"});
}

namespace
{

// A connection of our own: JUCE keeps its display to itself.
Display* ownDisplay()
{
    // Opened on the first call and kept for the life of the process; it is null when no display
    // can be opened, and callers check for that.
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}

// The server's view of the component's window; false when it has none.
bool windowAttributes(juce::Component& component, XWindowAttributes& attributes)
{
    auto* peer = component.getPeer();
    // Without a peer the component has no X window. If JUCE does not consider it showing, the
    // server's state would say nothing about a visible window.
    if (peer == nullptr || !component.isShowing() || ownDisplay() == nullptr)
        return false;
    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    return XGetWindowAttributes(ownDisplay(), window, &attributes) != 0;
}

} // namespace

bool isOnScreen(juce::Component& component)
{
    XWindowAttributes attributes;
    // IsViewable needs the window and every ancestor mapped, so a window inside an unmapped frame
    // does not count.
    return windowAttributes(component, attributes) && attributes.map_state == IsViewable;
}

bool readyForInput(juce::Component& component)
{
    XWindowAttributes attributes;
    if (!windowAttributes(component, attributes) || attributes.map_state != IsViewable)
        return false;
    auto* peer = component.getPeer();
    const auto size = peer->getBounds();
    // A size mismatch means the server has not yet applied a resize JUCE asked for, and a click
    // aimed at the JUCE centre could land outside the window.
    if (attributes.width != size.getWidth() || attributes.height != size.getHeight())
        return false;
    if (peer->isFocused())
        return true;
    // The focus request still returns false, so the caller polls again and sees the focus arrive
    // on a later check.
    XSetInputFocus(ownDisplay(), (Window) (juce::pointer_sized_uint) peer->getNativeHandle(),
                   RevertToParent, CurrentTime);
    // Flushed by hand, because nothing else ever flushes this connection.
    XFlush(ownDisplay());
    return false;
}

ModalWatchdog::ModalWatchdog(int timeoutMs)
{
    startTimer(scaledMs(timeoutMs));
}

ModalWatchdog::~ModalWatchdog()
{
    // Stopping here keeps a callback from firing after the guarded modal run has returned.
    stopTimer();
}

void ModalWatchdog::timerCallback()
{
    // The watchdog fires only once.
    stopTimer();
    // If no modal component is left, the dialog closed in time and nothing fails.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
        return;
    ADD_FAILURE() << "a dialog was still up when its time ran out";
    // Cancelling every modal component makes the pending runModal return.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
}

void Script::then(std::function<bool()> condition, std::function<void()> action)
{
    steps.push_back({std::move(condition), std::move(action)});
}

void Script::start()
{
    poll(0, 0);
}

void Script::poll(size_t index, int attempts)
{
    // Past the last step the script is finished and nothing is scheduled.
    if (index >= steps.size())
        return;
    juce::Timer::callAfterDelay(
        pollMs,
        [this, living = std::weak_ptr<int>(alive), index, attempts]
        {
            // The lambda captures this as a raw pointer, so the weak copy of alive is checked
            // first; once the script is gone it has expired and the lambda returns without
            // touching it.
            if (living.expired())
                return;
            if (steps[index].condition())
            {
                // The next one waits already: an action may run a modal loop of its own.
                poll(index + 1, 0);
                // done counts steps whose action has started, including one still running its own
                // modal loop.
                done = index + 1;
                steps[index].action();
            }
            else if (attempts * pollMs < scaledMs(appearTimeoutMs))
            {
                // Retries continue while attempts times pollMs is below the scaled bound. With a
                // bound of 1000 ms, attempts 0 to 19 retry and the check at attempt 20 fails,
                // about 1050 ms after waiting began.
                poll(index, attempts + 1);
            }
            else
            {
                ADD_FAILURE() << "step " << index << " never came";
                juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            }
        });
}

int runModalWithActions(juce::Component& panel, const std::vector<std::function<void()>>& actions,
                        std::vector<bool>& showingAtAction, const std::function<int()>& runModal)
{
    // The SafePointer turns null if the panel is deleted, so a later step's condition fails
    // instead of touching freed memory.
    juce::Component::SafePointer<juce::Component> shown(&panel);
    Script script;
    for (const auto& action : actions)
        script.then([shown] { return shown != nullptr && readyForInput(*shown); },
                    [shown, &showingAtAction, &action]
                    {
                        // Whether the panel is still showing is recorded just before the action.
                        showingAtAction.push_back(shown->isShowing());
                        action();
                    });
    // Started before runModal, so the first poll fires inside the modal loop.
    script.start();
    // Destroyed only after runModal returns, which stops its timer.
    ModalWatchdog watchdog;
    return runModal();
}

} // namespace nerrow::test
