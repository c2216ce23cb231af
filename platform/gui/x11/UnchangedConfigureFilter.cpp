// JUCE's X11 declarations (XWindowSystem, X11Symbols) are only visible with this set.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/gui/x11/UnchangedConfigureFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        if ((::Window)(juce::pointer_sized_uint) peer->getNativeHandle() != configure.window)
            continue;
        const auto known =
            juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer->getBounds());
        return known ==
               juce::Rectangle<int>(configure.x, configure.y, configure.width, configure.height);
    }
    return false;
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
    JUCE_ASSERT_MESSAGE_THREAD
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    auto& symbols = *juce::X11Symbols::getInstance();
    if (symbols.xNextEvent == nextEvent)
        return;
    juceNextEvent = symbols.xNextEvent;
    symbols.xNextEvent = nextEvent;
}

} // namespace nerrow
