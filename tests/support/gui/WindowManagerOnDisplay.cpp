#include "tests/support/gui/WindowManagerOnDisplay.h"
#include "tests/support/gui/ScreenInput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace nerrow::test
{

namespace
{

// A window manager owns the screen once it has named its check window on the root.
bool windowManagerRuns()
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const auto check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool named = false;
    if (check != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                   XA_WINDOW, &type, &format, &items, &left, &data) == Success &&
                items == 1;
        if (data != nullptr)
            XFree(data);
    }
    XCloseDisplay(display);
    return named;
}

} // namespace

WindowManagerOnDisplay::WindowManagerOnDisplay()
{
    if (!juce::File("/usr/bin/openbox").existsAsFile())
    {
        problem = "needs openbox, a window manager";
        return;
    }
    // On a loaded machine openbox now and then fails to open a fresh display and ends at once;
    // it is started again then, which is harmless since it never managed the screen.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (!openbox.start(juce::StringArray{"/usr/bin/openbox"}, 0))
            break;
        waitFor([this] { return !openbox.isRunning() || windowManagerRuns(); }, appearTimeoutMs);
        if (openbox.isRunning())
            break;
    }
    if (!windowManagerRuns())
        problem = "openbox did not start";
}

WindowManagerOnDisplay::~WindowManagerOnDisplay()
{
    if (openbox.isRunning())
        openbox.kill();
}

} // namespace nerrow::test
