#include "tests/support/gui/ScreenInput.h"
#include "platform/gui/QueuedXEvents.h"
#include "tests/support/gui/FindChild.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <stdexcept>

namespace nerrow::test
{

juce::String whyNoScreen()
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        return "needs an X display (run under xvfb-run)";
    if (!juce::File("/usr/bin/xdotool").existsAsFile())
        return "needs xdotool to drive the mouse and keyboard";
    return {};
}

void setUpDisplay()
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return nullptr; };
    nerrow::handleQueuedXEvents();
}

int xdotool(const juce::StringArray& arguments)
{
    juce::StringArray command{"/usr/bin/xdotool"};
    command.addArray(arguments);
    juce::ChildProcess process;
    if (!process.start(command, 0))
        return -1;
    // The message loop runs meanwhile, so windows answer the events at once.
    while (process.isRunning())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return (int) process.getExitCode();
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) scaledMs(timeoutMs);
    while (!condition() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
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
    const auto centre = target.getScreenBounds().getCentre();
    xdotool({"mousemove", juce::String(centre.x), juce::String(centre.y), "click", "1"});
}

namespace
{

// A connection of our own: JUCE keeps its display to itself.
Display* ownDisplay()
{
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}

// The server's view of the component's window; false when it has none.
bool windowAttributes(juce::Component& component, XWindowAttributes& attributes)
{
    auto* peer = component.getPeer();
    if (peer == nullptr || !component.isShowing() || ownDisplay() == nullptr)
        return false;
    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    return XGetWindowAttributes(ownDisplay(), window, &attributes) != 0;
}

} // namespace

bool isOnScreen(juce::Component& component)
{
    XWindowAttributes attributes;
    return windowAttributes(component, attributes) && attributes.map_state == IsViewable;
}

bool readyForInput(juce::Component& component)
{
    XWindowAttributes attributes;
    if (!windowAttributes(component, attributes) || attributes.map_state != IsViewable)
        return false;
    auto* peer = component.getPeer();
    const auto size = peer->getBounds();
    if (attributes.width != size.getWidth() || attributes.height != size.getHeight())
        return false;
    if (peer->isFocused())
        return true;
    XSetInputFocus(ownDisplay(), (Window) (juce::pointer_sized_uint) peer->getNativeHandle(),
                   RevertToParent, CurrentTime);
    XFlush(ownDisplay());
    return false;
}

ModalWatchdog::ModalWatchdog(int timeoutMs)
{
    startTimer(scaledMs(timeoutMs));
}

ModalWatchdog::~ModalWatchdog()
{
    stopTimer();
}

void ModalWatchdog::timerCallback()
{
    stopTimer();
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
        return;
    ADD_FAILURE() << "a dialog was still up when its time ran out";
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
}

namespace
{

// Runs the actions from index on, each once the panel is ready for input, polling while the
// modal loop runs; the watchdog ends the loop when readiness never comes.
void runActionsWhenReady(juce::Component::SafePointer<juce::Component> panel,
                         const std::vector<std::function<void()>>& actions,
                         std::vector<bool>& showingAtAction, size_t index)
{
    if (index >= actions.size())
        return;
    juce::Timer::callAfterDelay(50,
                                [panel, &actions, &showingAtAction, index]
                                {
                                    if (panel == nullptr)
                                        return;
                                    if (!readyForInput(*panel))
                                    {
                                        runActionsWhenReady(panel, actions, showingAtAction, index);
                                        return;
                                    }
                                    showingAtAction.push_back(panel->isShowing());
                                    // The next one waits already: an action may run a modal
                                    // loop of its own.
                                    runActionsWhenReady(panel, actions, showingAtAction, index + 1);
                                    actions[index]();
                                });
}

} // namespace

int runModalWithActions(juce::Component& panel, const std::vector<std::function<void()>>& actions,
                        std::vector<bool>& showingAtAction, const std::function<int()>& runModal)
{
    runActionsWhenReady(&panel, actions, showingAtAction, 0);
    ModalWatchdog watchdog;
    return runModal();
}

} // namespace nerrow::test
