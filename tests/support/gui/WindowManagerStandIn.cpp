/*
 * Acts as a minimal X window manager on a connection of its own. The constructor claims
 * SubstructureRedirect on the root window, so the server turns other clients' map and configure
 * requests on top-level windows into events for this connection instead of carrying them out.
 * handleRequests drains those events: map requests are kept pending, and configure requests are
 * granted, or recorded for a framed window. showAndFocus maps a pending window directly.
 * showInFrameInTheCorner and placeFrame split framing into two calls: first reparent into a
 * borderless frame at the origin, then move the frame to the asked place. Connection holds the
 * display and what the requests have told so far.
 */
#include "tests/support/gui/WindowManagerStandIn.h"

#include "tests/support/Waiting.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <set>

namespace nerrow::test
{

namespace
{

// File-level because an Xlib error handler is a plain function with no user data.
bool redirectRefused = false;

int noteRedirectRefused(Display*, XErrorEvent* error)
{
    // BadAccess is the server's answer when another client already holds SubstructureRedirect on
    // the root. Any error of another kind sets the flag back to false.
    redirectRefused = error->error_code == BadAccess;
    return 0;
}

Window windowOf(juce::Component& component)
{
    auto* peer = component.getPeer();
    // 0 stands for no window (X's None); it never matches a recorded window.
    return peer != nullptr ? (Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

// Moves the frame so that its window lies at that place on the screen, and tells the window, as
// ICCCM asks of a window manager that moves a frame and not the window inside it.
void moveFrame(Display* display, Window frame, Window window, juce::Point<int> windowOnScreen)
{
    // The window sits at (0, 0) in a borderless frame, so the frame's origin is also the window's
    // place on the screen.
    XMoveWindow(display, frame, windowOnScreen.x, windowOnScreen.y);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    // Zero-initialised, so border_width, above and override_redirect are 0.
    XConfigureEvent told{};
    told.type = ConfigureNotify;
    told.event = window;
    told.window = window;
    told.x = windowOnScreen.x;
    told.y = windowOnScreen.y;
    told.width = attributes.width;
    told.height = attributes.height;
    // The server marks the event as sent by a client; a window reads such a ConfigureNotify as
    // root coordinates.
    XSendEvent(display, window, False, StructureNotifyMask, reinterpret_cast<XEvent*>(&told));
}

} // namespace

struct WindowManagerStandIn::Connection
{
    Display* display = nullptr;
    // Windows that sent a MapRequest and have not yet been mapped by the test; a repeated request
    // counts once.
    std::set<Window> waitingToShow;
    // The frame of each framed window, and where each asked to be put on the screen.
    std::map<Window, Window> frames;
    std::map<Window, juce::Point<int>> askedPlaces;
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
    // Syncing before the handler swap keeps errors from earlier requests away from
    // noteRedirectRefused.
    XSync(connection->display, False);
    const auto previous = XSetErrorHandler(noteRedirectRefused);
    XSelectInput(connection->display, DefaultRootWindow(connection->display),
                 SubstructureRedirectMask);
    // The second sync waits for the server to process XSelectInput, so any BadAccess arrives while
    // the handler is installed.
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
    // XPending flushes and counts queued events without blocking, so the loop ends once the queue
    // is empty.
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest)
        {
            // Only recorded: the window stays unmapped until the test maps it.
            connection->waitingToShow.insert(event.xmaprequest.window);
        }
        else if (event.type == ConfigureRequest)
        {
            const auto& request = event.xconfigurerequest;
            if (const auto frame = connection->frames.find(request.window);
                frame != connection->frames.end())
            {
                // A framed window's place is where it asks to be on the screen, as ICCCM says.
                if ((request.value_mask & (CWX | CWY)) != 0)
                    connection->askedPlaces[request.window] = {request.x, request.y};
                // Frame and window are resized together, so the frame keeps wrapping the window
                // exactly.
                if ((request.value_mask & (CWWidth | CWHeight)) != 0)
                {
                    XResizeWindow(display, frame->second, (unsigned int) request.width,
                                  (unsigned int) request.height);
                    XResizeWindow(display, request.window, (unsigned int) request.width,
                                  (unsigned int) request.height);
                }
                // Only a plain raise is honoured; the sibling and other stack modes are ignored.
                if ((request.value_mask & CWStackMode) != 0 && request.detail == Above)
                    XRaiseWindow(display, frame->second);
                // A framed window's position is not applied here; placeFrame uses the stored
                // place.
                continue;
            }
            // Unframed windows get exactly what they asked for; value_mask tells the server which
            // fields of changes to use.
            XWindowChanges changes{
                request.x,     request.y,     request.width, request.height, request.border_width,
                request.above, request.detail};
            XConfigureWindow(display, request.window, (unsigned int) request.value_mask, &changes);
        }
    }
    // Flushes the requests made while handling events, since nothing else sends them.
    XFlush(display);
}

bool WindowManagerStandIn::showRequested(juce::Component& component)
{
    handleRequests();
    // A component without a peer gives window 0, which is never in the set, so the answer is
    // false.
    return connection->waitingToShow.count(windowOf(component)) > 0;
}

void WindowManagerStandIn::showAndFocus(juce::Component& component)
{
    auto* display = connection->display;
    const auto window = windowOf(component);
    if (display == nullptr || window == 0)
        return;
    // Removed first so that showRequested no longer reports the window once it is shown.
    connection->waitingToShow.erase(window);
    // Requests of one connection are handled in order: the window is viewable when the focus
    // comes.
    XMapWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

bool WindowManagerStandIn::showInFrameInTheCorner(juce::Component& component)
{
    auto* display = connection->display;
    const auto window = windowOf(component);
    // showRequested is polled until the window's MapRequest has arrived, or the scaled bound runs
    // out.
    if (display == nullptr || window == 0 ||
        !waitUntil([&] { return showRequested(component); }, appearTimeoutMs, 1))
        return false;
    connection->waitingToShow.erase(window);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    // The frame is a child of the root at (0, 0), with the window's current size and no border.
    const auto frame = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                           (unsigned int) attributes.width,
                                           (unsigned int) attributes.height, 0, 0, 0);
    // What the window asks for from now on comes here; the window outlives this connection.
    XSelectInput(display, frame, SubstructureRedirectMask);
    // With the window in the save set, closing this connection puts it back on the root instead of
    // destroying it along with the frame.
    XAddToSaveSet(display, window);
    XReparentWindow(display, window, frame, 0, 0);
    // The window is mapped before its frame, so it is already visible when the frame appears.
    XMapWindow(display, window);
    XMapWindow(display, frame);
    // The sync makes the server carry out the framing before the frame is recorded and the call
    // returns.
    XSync(display, False);
    connection->frames[window] = frame;
    return true;
}

void WindowManagerStandIn::placeFrame(juce::Component& component)
{
    auto* display = connection->display;
    const auto window = windowOf(component);
    if (display == nullptr || connection->frames.count(window) == 0)
        return;
    // The sync and drain come first, so a move the program asked for before this call is already
    // in askedPlaces.
    XSync(display, False);
    handleRequests();
    juce::Point<int> place;
    if (const auto asked = connection->askedPlaces.find(window);
        asked != connection->askedPlaces.end())
    {
        place = asked->second;
    }
    else
    {
        XSizeHints hints{};
        long supplied = 0;
        // hints is zero-initialised, so a window without WM_NORMAL_HINTS is placed at (0, 0).
        XGetWMNormalHints(display, window, &hints, &supplied);
        place = {hints.x, hints.y};
    }
    // The frame exists: the check above returns early for unframed windows.
    moveFrame(display, connection->frames[window], window, place);
    XRaiseWindow(display, connection->frames[window]);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

} // namespace nerrow::test
