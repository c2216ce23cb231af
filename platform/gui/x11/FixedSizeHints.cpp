// JUCE's X11 declarations (XWindowSystem, X11Symbols) are only visible with this set.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/gui/x11/FixedSizeHints.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nerrow
{

namespace
{

juce::X11Symbols::XSetWMNormalHints juceSetNormalHints = nullptr;

bool hasFixedSize(::Window window)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        if ((::Window)(juce::pointer_sized_uint) peer->getNativeHandle() == window)
        {
            const auto style = peer->getStyleFlags();
            return (style & juce::ComponentPeer::windowHasTitleBar) != 0 &&
                   (style & juce::ComponentPeer::windowIsResizable) == 0;
        }
    }
    return false;
}

// Runs under JUCE's X lock on the message thread, in place of XSetWMNormalHints.
void setNormalHints(::Display* display, ::Window window, XSizeHints* hints)
{
    const bool sizeOnly =
        (hints->flags & (USSize | PSize)) != 0 && (hints->flags & (PMinSize | PMaxSize)) == 0;
    if (sizeOnly && hasFixedSize(window))
    {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = hints->width;
        hints->min_height = hints->max_height = hints->height;
    }
    juceSetNormalHints(display, window, hints);
}

} // namespace

void installFixedSizeHints()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    auto& symbols = *juce::X11Symbols::getInstance();
    if (symbols.xSetWMNormalHints == setNormalHints)
        return;
    juceSetNormalHints = symbols.xSetWMNormalHints;
    symbols.xSetWMNormalHints = setNormalHints;
}

} // namespace nerrow
