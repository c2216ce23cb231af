#include "tests/support/gui/WindowManagerStandIn.h"

#include <X11/Xlib.h>

#include <set>

namespace nerrow::test
{

namespace
{

bool redirectRefused = false;

int noteRedirectRefused(Display*, XErrorEvent* error)
{
    redirectRefused = error->error_code == BadAccess;
    return 0;
}

Window windowOf(juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

} // namespace

struct WindowManagerStandIn::Connection
{
    Display* display = nullptr;
    std::set<Window> waitingToShow;
};

WindowManagerStandIn::WindowManagerStandIn() : connection(std::make_unique<Connection>())
{
    connection->display = XOpenDisplay(nullptr);
    if (connection->display == nullptr)
    {
        problem = "cannot open the display";
        return;
    }
    // Only one client may take the redirection: another window manager refuses it.
    redirectRefused = false;
    XSync(connection->display, False);
    const auto previous = XSetErrorHandler(noteRedirectRefused);
    XSelectInput(connection->display, DefaultRootWindow(connection->display),
                 SubstructureRedirectMask);
    XSync(connection->display, False);
    XSetErrorHandler(previous);
    if (redirectRefused)
        problem = "another window manager runs on this display";
}

WindowManagerStandIn::~WindowManagerStandIn()
{
    if (connection->display != nullptr)
        XCloseDisplay(connection->display);
}

void WindowManagerStandIn::handleRequests()
{
    auto* display = connection->display;
    if (display == nullptr)
        return;
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest)
        {
            connection->waitingToShow.insert(event.xmaprequest.window);
        }
        else if (event.type == ConfigureRequest)
        {
            const auto& request = event.xconfigurerequest;
            XWindowChanges changes{
                request.x,     request.y,     request.width, request.height, request.border_width,
                request.above, request.detail};
            XConfigureWindow(display, request.window, (unsigned int) request.value_mask, &changes);
        }
    }
    XFlush(display);
}

bool WindowManagerStandIn::showRequested(juce::Component& component)
{
    handleRequests();
    return connection->waitingToShow.count(windowOf(component)) > 0;
}

void WindowManagerStandIn::showAndFocus(juce::Component& component)
{
    auto* display = connection->display;
    const auto window = windowOf(component);
    if (display == nullptr || window == 0)
        return;
    connection->waitingToShow.erase(window);
    // Requests of one connection are handled in order: the window is viewable when the focus
    // comes.
    XMapWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

} // namespace nerrow::test
