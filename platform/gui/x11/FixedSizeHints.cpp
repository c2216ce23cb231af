/*
 * For a window with a title bar that cannot be resized, a size-only WM_NORMAL_HINTS request gets
 * its minimum and maximum pinned to that size before Xlib's own call runs. installFixedSizeHints
 * puts setNormalHints in JUCE's symbol table and keeps the original it calls on.
 */
#include "platform/gui/x11/JuceX11.h"

#include "platform/gui/x11/FixedSizeHints.h"

namespace nerrow
{

namespace
{

juce::X11Symbols::XSetWMNormalHints juceSetNormalHints = nullptr;

bool hasFixedSize(::Window window)
{
    auto* peer = peerOfWindow(window);
    if (peer == nullptr)
        return false;
    const auto style = peer->getStyleFlags();
    return (style & juce::ComponentPeer::windowHasTitleBar) != 0 &&
           (style & juce::ComponentPeer::windowIsResizable) == 0;
}

// Runs under JUCE's X lock on the message thread, in place of XSetWMNormalHints.
void setNormalHints(::Display* display, ::Window window, XSizeHints* hints)
{
    // JUCE's setBounds sends the place and size alone (USSize or PSize, no PMinSize or PMaxSize),
    // so for a 400 x 300 window this is true and the minimum and maximum both become 400 x 300.
    // Hints that already carry a limit are passed on unchanged.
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
    replaceXlibCall(&juce::X11Symbols::xSetWMNormalHints, setNormalHints, juceSetNormalHints);
}

} // namespace nerrow
