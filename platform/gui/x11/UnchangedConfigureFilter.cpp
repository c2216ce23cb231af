#include "platform/gui/x11/JuceX11.h"

#include "platform/gui/x11/UnchangedConfigureFilter.h"

namespace nerrow
{

namespace
{

juce::X11Symbols::XNextEvent juceNextEvent = nullptr;

bool isUnchangedSyntheticConfigure(const XEvent& event)
{
    if (event.type != ConfigureNotify || !event.xconfigure.send_event ||
        event.xconfigure.above != None)
        return false;

    const auto& configure = event.xconfigure;
    auto* peer = peerOfWindow(configure.window);
    if (peer == nullptr)
        return false;
    const auto known =
        juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer->getBounds());
    return known ==
           juce::Rectangle<int>(configure.x, configure.y, configure.width, configure.height);
}

// Runs under JUCE's X lock on the message thread, in place of XNextEvent.
int nextEvent(::Display* display, XEvent* event)
{
    const int result = juceNextEvent(display, event);
    // JUCE's dispatcher passes over an event that names no window.
    if (isUnchangedSyntheticConfigure(*event))
        event->xany.window = None;
    return result;
}

} // namespace

void installUnchangedConfigureFilter()
{
    replaceXlibCall(&juce::X11Symbols::xNextEvent, nextEvent, juceNextEvent);
}

} // namespace nerrow
