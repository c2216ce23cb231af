/*
 * Frees the colormap JUCE makes for a native window once that window is destroyed. createColormap
 * records each new colormap as unclaimed, and createWindow hands a colormap to the new window
 * whose attributes name it. destroyWindow then frees that colormap after the window is gone. All
 * three replace JUCE's Xlib calls through replaceXlibCall and share the two containers below.
 */
#include "platform/gui/x11/JuceX11.h"

#include "platform/gui/x11/WindowColormaps.h"

#include <map>
#include <set>

namespace nerrow
{

namespace
{

juce::X11Symbols::XCreateColormap juceCreateColormap = nullptr;
juce::X11Symbols::XCreateWindow juceCreateWindow = nullptr;
juce::X11Symbols::XDestroyWindow juceDestroyWindow = nullptr;

// All three run under JUCE's X lock, on the message thread.
std::set<Colormap> unusedColormaps;
std::map<::Window, Colormap> windowColormaps;

Colormap createColormap(::Display* display, ::Window window, Visual* visual, int alloc)
{
    const auto colormap = juceCreateColormap(display, window, visual, alloc);
    unusedColormaps.insert(colormap);
    return colormap;
}

::Window createWindow(::Display* display, ::Window parent, int x, int y, unsigned int width,
                      unsigned int height, unsigned int borderWidth, int depth,
                      unsigned int windowClass, Visual* visual, unsigned long valueMask,
                      XSetWindowAttributes* attributes)
{
    // A window made with CWColormap naming colormap C that createColormap has just recorded claims
    // C. A second window naming C finds it already erased from the unclaimed set, so C is freed
    // only once.
    const auto window = juceCreateWindow(display, parent, x, y, width, height, borderWidth, depth,
                                         windowClass, visual, valueMask, attributes);
    // Only a colormap made for this window belongs to it.
    if (window != 0 && (valueMask & CWColormap) != 0 &&
        unusedColormaps.erase(attributes->colormap) > 0)
        windowColormaps[window] = attributes->colormap;
    return window;
}

void destroyWindow(::Display* display, ::Window window)
{
    juceDestroyWindow(display, window);
    const auto owned = windowColormaps.find(window);
    if (owned == windowColormaps.end())
        return;
    juce::X11Symbols::getInstance()->xFreeColormap(display, owned->second);
    windowColormaps.erase(owned);
}

} // namespace

void installWindowColormapRelease()
{
    replaceXlibCall(&juce::X11Symbols::xCreateColormap, &createColormap, juceCreateColormap);
    replaceXlibCall(&juce::X11Symbols::xCreateWindow, &createWindow, juceCreateWindow);
    replaceXlibCall(&juce::X11Symbols::xDestroyWindow, &destroyWindow, juceDestroyWindow);
}

} // namespace nerrow
