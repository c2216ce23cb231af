#include "tests/support/gui/ScreenInput.h"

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

void installXErrorHandler()
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return nullptr; };
}

void xdotool(const juce::StringArray& arguments)
{
    juce::StringArray command{"/usr/bin/xdotool"};
    command.addArray(arguments);
    juce::ChildProcess process;
    if (!process.start(command, 0))
        return;
    // The message loop runs meanwhile, so windows answer the events at once.
    while (process.isRunning())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!condition() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return condition();
}

juce::Component& childControl(juce::Component& parent, const juce::String& buttonText)
{
    for (auto* c : parent.getChildren())
    {
        auto* button = dynamic_cast<juce::Button*>(c);
        if (buttonText.isEmpty() ? dynamic_cast<juce::ComboBox*>(c) != nullptr
                                 : button != nullptr && button->getButtonText() == buttonText)
            return *c;
    }
    throw std::logic_error("no such child: " + buttonText.toStdString());
}

void clickOn(juce::Component& target)
{
    const auto centre = target.getScreenBounds().getCentre();
    xdotool({"mousemove", juce::String(centre.x), juce::String(centre.y), "click", "1"});
}

bool isOnScreen(juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr || !component.isShowing())
        return false;
    // A connection of our own: JUCE keeps its display to itself.
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XWindowAttributes attributes;
    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

ModalWatchdog::ModalWatchdog(int timeoutMs)
{
    startTimer(timeoutMs);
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

int runModalWithActions(juce::Component& panel, const std::vector<std::function<void()>>& actions,
                        std::vector<bool>& showingAtAction, const std::function<int()>& runModal)
{
    for (size_t i = 0; i < actions.size(); ++i)
        juce::Timer::callAfterDelay(300 * (int) (i + 1),
                                    [&panel, &actions, &showingAtAction, i]
                                    {
                                        waitFor([&panel] { return isOnScreen(panel); });
                                        showingAtAction.push_back(panel.isShowing());
                                        actions[i]();
                                    });
    ModalWatchdog watchdog;
    return runModal();
}

} // namespace nerrow::test
