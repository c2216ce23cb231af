/*
 * Runs a private Xvfb server, optionally with openbox as window manager, and gives tests a view of
 * it through one Xlib connection held for the session's life. Through that connection it finds
 * windows by name pattern and owner process, reads their areas, properties and focus, captures
 * pixels from the root, and fakes key presses. The constructor starts Xvfb, reads the display
 * number it prints, opens the connection and, when asked, starts openbox; the first failure leaves
 * a message in problem and stops there. Child programs reach the server through DISPLAY. Window
 * ids travel as decimal strings, converted by idOf and nameOf.
 */
#include "tests/support/desktop/DesktopSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <regex.h>
#include <sys/syscall.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace nerrow::test
{

// Owns one Xlib display connection opened by name; display is null when opening failed. Each
// helper frees the buffers Xlib hands back and returns an empty result when a request fails.
struct DesktopSession::Connection
{
    explicit Connection(const juce::String& name) : display(XOpenDisplay(name.toRawUTF8())) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    // With only_if_exists False the server creates an atom that is not yet known, so a name always
    // gets an id.
    Atom atom(const char* name) const { return XInternAtom(display, name, False); }

    // The property's items (32-bit formats come as longs), or none.
    std::vector<unsigned long> longs(Window window, const char* property, Atom type) const
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> items;
        // Reads at most 1024 32-bit items of the requested type; a property of another type or
        // format leaves the result empty.
        if (XGetWindowProperty(display, window, atom(property), 0, 1024, False, type, &actualType,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32)
        {
            // Xlib hands format-32 items as C longs, so each item takes the width of unsigned long
            // even where that is 8 bytes.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        if (data != nullptr)
            XFree(data);
        return items;
    }

    // A text property: UTF-8, or Latin-1 where its type is STRING.
    juce::String text(Window window, const char* property) const
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        juce::String result;
        // Reads up to 4096 32-bit units, that is 16384 bytes of text, of any type, but only 8-bit
        // formats are kept.
        if (XGetWindowProperty(display, window, atom(property), 0, 4096, False, AnyPropertyType,
                               &actualType, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 8)
        {
            // Each STRING byte maps to the code point of the same value, which is Latin-1: byte
            // 0xE9 gives U+00E9.
            if (actualType == XA_STRING)
                for (unsigned long i = 0; i < count; ++i)
                    result += (juce::juce_wchar) data[i];
            else
                result = juce::String::fromUTF8(reinterpret_cast<const char*>(data), (int) count);
        }
        if (data != nullptr)
            XFree(data);
        return result;
    }

    juce::String name(Window window) const
    {
        const auto wide = text(window, "_NET_WM_NAME");
        return wide.isNotEmpty() ? wide : text(window, "WM_NAME");
    }

    bool isViewable(Window window) const
    {
        XWindowAttributes attributes;
        // IsViewable means the window and all its ancestors are mapped.
        return XGetWindowAttributes(display, window, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

    std::vector<Window> children(Window window) const
    {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        // Children come in stacking order, bottom first.
        if (XQueryTree(display, window, &root, &parent, &list, &count) != 0 && list != nullptr)
            result.assign(list, list + count);
        if (list != nullptr)
            XFree(list);
        return result;
    }

    Window parentOf(Window window) const
    {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        // A failed query gives None, and so does the root, whose parent is None; this ends
        // topLevelOf's climb.
        if (XQueryTree(display, window, &root, &parent, &list, &count) == 0)
            return None;
        if (list != nullptr)
            XFree(list);
        return parent;
    }

    Display* const display;
};

namespace
{

// Reads the display number Xvfb writes once it accepts clients.
juce::String readDisplayNumber(SpawnedProcess& server)
{
    std::string text;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(scaledMs(appearTimeoutMs));
    // Xvfb writes the number followed by a newline once it accepts clients; a timeout or the end
    // of its output before that gives an empty result.
    while (text.find('\n') == std::string::npos)
        if (server.readOutput(text, deadline) != SpawnedProcess::Read::some)
            return {};
    return juce::String(text).trim();
}

// Pictures come from toImage below: 32-bit pixels.
bool isOneColour(const juce::Image& image)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    // Every 32-bit pixel is compared with the one at the top-left corner.
    const auto first = *reinterpret_cast<const std::uint32_t*>(pixels.getLinePointer(0));
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* line = reinterpret_cast<const std::uint32_t*>(pixels.getLinePointer(y));
        for (int x = 0; x < pixels.width; ++x)
            if (line[x] != first)
                return false;
    }
    return true;
}

Window idOf(const juce::String& windowId)
{
    // Ids are decimal strings: "4194305" is window 0x400001.
    return (Window) windowId.getLargeIntValue();
}

juce::String nameOf(Window window)
{
    return juce::String((juce::int64) window);
}

// Errors come from windows that went away between two requests; every caller checks what its
// request returned instead.
int ignoreErrors(Display*, XErrorEvent*)
{
    // Returning 0 lets the program go on; Xlib's default handler would end the process.
    return 0;
}

// Written only by recordError and reset by colormapExists before each use.
int lastErrorCode = Success;

int recordError(Display*, XErrorEvent* error)
{
    lastErrorCode = error->error_code;
    return 0;
}

// Counts the mask's trailing zero bits: 0x00ff0000 gives 16, and a zero mask gives 0.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

juce::Image toImage(XImage& shot)
{
    // Not cleared, since the loop below writes every pixel.
    juce::Image image(juce::Image::ARGB, shot.width, shot.height, false);
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    const int redShift = shiftOf(shot.red_mask), greenShift = shiftOf(shot.green_mask),
              blueShift = shiftOf(shot.blue_mask);
    // Xvfb's 24-bit screens keep a pixel in 32 bits of the machine's own order.
    const bool direct =
        shot.bits_per_pixel == 32 && shot.byte_order == LSBFirst && !juce::ByteOrder::isBigEndian();
    for (int y = 0; y < shot.height; ++y)
    {
        auto* line = reinterpret_cast<std::uint32_t*>(pixels.getLinePointer(y));
        const auto* source = reinterpret_cast<const std::uint32_t*>(
            shot.data + (size_t) y * (size_t) shot.bytes_per_line);
        for (int x = 0; x < shot.width; ++x)
        {
            // The direct path reads the 32-bit word as it is; any other layout goes through
            // XGetPixel, which is slower per pixel.
            const unsigned long pixel = direct ? source[x] : XGetPixel(&shot, x, y);
            // With 8-bit masks, as on the 24-bit screen, each channel comes out as 0..255;
            // red_mask 0xff0000 shifted by 16 gives red.
            const auto red = (pixel & shot.red_mask) >> redShift;
            const auto green = (pixel & shot.green_mask) >> greenShift;
            const auto blue = (pixel & shot.blue_mask) >> blueShift;
            // Alpha is forced to opaque, since root pixels carry none.
            line[x] = 0xff000000u | (std::uint32_t)(red << 16 | green << 8 | blue);
        }
    }
    return image;
}

// True while the process's main thread (JUCE's message thread) waits in the one-descriptor poll
// with which Xlib waits for the server's answer; JUCE's own event loop polls several.
bool waitsForServer(pid_t pid)
{
    // The file holds the syscall number, then its arguments in hex; the third field is poll's
    // second argument, the number of descriptors. A thread not in a syscall gives fewer fields or
    // -1.
    const auto path = "/proc/" + juce::String(pid) + "/task/" + juce::String(pid) + "/syscall";
    const auto fields =
        juce::StringArray::fromTokens(juce::File(path).loadFileAsString().trim(), " ", {});
    if (fields.size() < 3)
        return false;
    const auto call = fields[0].getLargeIntValue();
#ifdef SYS_poll
    const bool polls = call == SYS_poll || call == SYS_ppoll;
#else
    const bool polls = call == SYS_ppoll;
#endif
    // Exactly one descriptor marks Xlib's wait for a reply.
    return polls && fields[2].getHexValue64() == 1;
}

} // namespace

juce::StringArray DesktopSession::missingPrograms(bool withWindowManager)
{
    juce::StringArray needed{"Xvfb", "xdotool"};
    if (withWindowManager)
        needed.add("openbox");
    juce::StringArray missing;
    // A program counts as missing when findProgram gives the default File.
    for (const auto& program : needed)
        if (findProgram(program) == juce::File())
            missing.add(program);
    return missing;
}

DesktopSession::DesktopSession(bool withWindowManager)
{
    const auto missing = missingPrograms(withWindowManager);
    if (!missing.isEmpty())
    {
        problem = "missing programs: " + missing.joinIntoString(", ");
        return;
    }

    // -displayfd 1 lets Xvfb choose a free display and print its number on standard output;
    // -nolisten tcp keeps it off the network. The 24-bit depth is the layout toImage reads
    // directly.
    server =
        std::make_unique<SpawnedProcess>(juce::StringArray{"Xvfb", "-displayfd", "1", "-screen",
                                                           "0", "1280x1024x24", "-nolisten", "tcp"},
                                         juce::StringPairArray(), true);
    const auto number = readDisplayNumber(*server);
    if (number.isEmpty())
    {
        problem = "Xvfb did not start";
        return;
    }
    // A printed "7" becomes the display name ":7".
    display = ":" + number;
    // Opened before any other client and kept, so the server never resets on a last client's
    // leaving while the window manager connects.
    connection = std::make_unique<Connection>(display);
    if (connection->display == nullptr)
    {
        problem = "cannot open display " + display;
        return;
    }
    // The handler is process-wide: it covers every Xlib connection in this process, not only this
    // one.
    XSetErrorHandler(ignoreErrors);

    if (withWindowManager)
    {
        windowManager = startWindowManager(display, problem);
        // managed decides how waitForFocus asks for focus.
        managed = windowManager != nullptr;
    }
}

std::unique_ptr<SpawnedProcess> DesktopSession::startWindowManager(const juce::String& display,
                                                                   juce::String& problem)
{
    // A second connection, used only to watch the root while openbox starts, and closed on return.
    Connection looking(display);
    if (looking.display == nullptr)
    {
        problem = "cannot open display " + display;
        return {};
    }
    juce::StringPairArray environment;
    environment.set("DISPLAY", display);
    // The manager owns the screen once it has set its check window on the root.
    const auto managing = [&looking]
    {
        const auto check = looking.longs(DefaultRootWindow(looking.display),
                                         "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        return !check.empty() && check[0] != None;
    };
    // On a loaded machine openbox now and then failed to open the fresh display and ended at
    // once (about one start in fifty, cause not found); it is started again then, which is
    // harmless since it never managed the screen.
    std::unique_ptr<SpawnedProcess> manager;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        manager = std::make_unique<SpawnedProcess>(juce::StringArray{"openbox"}, environment);
        // Each attempt waits until openbox either exits or manages the screen; a process still
        // running ends the retries. At most three starts are made, each replacing the last.
        waitUntil([&] { return !manager->isRunning() || managing(); }, appearTimeoutMs);
        if (manager->isRunning())
            break;
    }
    // A manager that still runs but never set its check window also counts as failed and is
    // destroyed on return.
    if (!managing())
    {
        problem = "openbox did not start";
        return {};
    }
    return manager;
}

DesktopSession::~DesktopSession()
{
    // The window manager and this connection are closed before the server they talk to.
    windowManager.reset();
    connection.reset();
    server.reset();
}

juce::String DesktopSession::run(const juce::StringArray& command, int* exitCode) const
{
    juce::StringPairArray environment;
    environment.set("DISPLAY", display);
    SpawnedProcess child(command, environment, true);
    std::string output;
    // Output is read to its end before waiting, so a child that writes more than a pipe holds is
    // not left blocked.
    while (child.readOutput(output) == SpawnedProcess::Read::some)
    {
    }
    int code = -1;
    // An exit code that cannot be had is reported as -1; exitCode may be null when the caller
    // needs none.
    if (!child.waitForExit(code))
        code = -1;
    if (exitCode != nullptr)
        *exitCode = code;
    return juce::String::fromUTF8(output.data(), (int) output.size());
}

juce::StringArray DesktopSession::findWindows(const juce::String& namePattern, pid_t pid) const
{
    juce::StringArray found;
    if (connection == nullptr)
        return found;
    regex_t pattern;
    // A pattern that does not compile gives an empty list.
    if (::regcomp(&pattern, namePattern.toRawUTF8(), REG_EXTENDED | REG_NOSUB) != 0)
        return found;
    const auto matches = [&](Window window)
    {
        if (pid > 0)
        {
            const auto owner = connection->longs(window, "_NET_WM_PID", XA_CARDINAL);
            // With a pid given, a window without _NET_WM_PID never matches.
            if (owner.empty() || (pid_t) owner[0] != pid)
                return false;
        }
        // An empty pattern matches every name.
        return namePattern.isEmpty() ||
               ::regexec(&pattern, connection->name(window).toRawUTF8(), 0, nullptr, 0) == 0;
    };
    // Only a viewable window has viewable children.
    std::function<void(Window)> visit = [&](Window parent)
    {
        for (const auto window : connection->children(parent))
        {
            if (!connection->isViewable(window))
                continue;
            if (matches(window))
                found.add(nameOf(window));
            // Matching windows are still descended into, so nested windows that match are found
            // too, in depth-first order.
            visit(window);
        }
    };
    visit(DefaultRootWindow(connection->display));
    ::regfree(&pattern);
    return found;
}

juce::String DesktopSession::waitForWindow(const juce::String& namePattern, pid_t pid,
                                           int timeoutMs) const
{
    juce::String window;
    juce::Rectangle<int> lastArea;
    int sameCount = 0;
    waitUntil(
        [&]
        {
            // While no window is known or it is not viewable, the search runs again and takes the
            // first match, and the count starts over.
            const auto area = window.isEmpty() ? juce::Rectangle<int>() : viewableArea(window);
            if (area.isEmpty())
            {
                const auto windows = findWindows(namePattern, pid);
                window = windows.isEmpty() ? juce::String() : windows[0];
                sameCount = 0;
                lastArea = {};
                return false;
            }
            // The window manager has framed and placed it once its area stops changing.
            sameCount = area == lastArea ? sameCount + 1 : 0;
            lastArea = area;
            // The count reaches 3 only after four equal areas in a row; at the default 50 ms
            // polling that is at least 150 ms without a change.
            return sameCount >= 3;
        },
        timeoutMs);
    // A window that never held still gives an empty string.
    return sameCount >= 3 ? window : juce::String();
}

juce::Rectangle<int> DesktopSession::viewableArea(const juce::String& windowId) const
{
    if (connection == nullptr)
        return {};
    auto* const x = connection->display;
    XWindowAttributes attributes;
    // A window that is missing or not viewable gives an empty rectangle, which callers take as
    // absent.
    if (XGetWindowAttributes(x, idOf(windowId), &attributes) == 0 ||
        attributes.map_state != IsViewable)
        return {};
    int left = 0, top = 0;
    Window child = None;
    // Moves the window's origin into root coordinates; width and height do not include its border.
    if (!XTranslateCoordinates(x, idOf(windowId), attributes.root, 0, 0, &left, &top, &child))
        return {};
    return {left, top, attributes.width, attributes.height};
}

// Climbs parent by parent until the root's child: under a window manager that is usually the
// frame, without one the window itself. A failed query gives an empty string.
juce::String DesktopSession::topLevelOf(const juce::String& windowId) const
{
    if (connection == nullptr)
        return {};
    const auto root = DefaultRootWindow(connection->display);
    auto window = idOf(windowId);
    for (;;)
    {
        const auto parent = connection->parentOf(window);
        if (parent == None)
            return {};
        if (parent == root)
            return nameOf(window);
        window = parent;
    }
}

juce::Rectangle<int> DesktopSession::frameArea(const juce::String& windowId) const
{
    const auto frame = topLevelOf(windowId);
    return frame.isEmpty() ? juce::Rectangle<int>() : viewableArea(frame);
}

juce::String DesktopSession::topLevelAt(juce::Point<int> onScreen) const
{
    if (connection == nullptr)
        return {};
    const auto root = DefaultRootWindow(connection->display);
    int x = 0, y = 0;
    Window child = None;
    // The server names the root's child that holds the point, as it does for the pointer.
    XTranslateCoordinates(connection->display, root, root, onScreen.x, onScreen.y, &x, &y, &child);
    return child == None ? juce::String() : nameOf(child);
}

juce::Rectangle<int> DesktopSession::screenArea() const
{
    if (connection == nullptr)
        return {};
    auto* const x = connection->display;
    // The whole default screen, 1280x1024 as the constructor starts it.
    return {0, 0, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x))};
}

pid_t DesktopSession::processOf(const juce::String& windowId) const
{
    if (connection == nullptr)
        return 0;
    const auto owner = connection->longs(idOf(windowId), "_NET_WM_PID", XA_CARDINAL);
    // 0 when the window carries no _NET_WM_PID.
    return owner.empty() ? 0 : (pid_t) owner[0];
}

juce::String DesktopSession::windowName(const juce::String& windowId) const
{
    return connection == nullptr ? juce::String() : connection->name(idOf(windowId));
}

juce::StringArray DesktopSession::atomsOf(const juce::String& windowId,
                                          const juce::String& property) const
{
    juce::StringArray names;
    if (connection == nullptr)
        return names;
    // Each item of an atom-list property, _NET_WM_STATE for one, is turned into its name; an item
    // with no name is skipped.
    for (const auto atom : connection->longs(idOf(windowId), property.toRawUTF8(), XA_ATOM))
        if (char* name = XGetAtomName(connection->display, (Atom) atom); name != nullptr)
        {
            names.add(name);
            XFree(name);
        }
    return names;
}

DesktopSession::SizeLimits DesktopSession::sizeLimitsOf(const juce::String& windowId) const
{
    SizeLimits limits;
    XSizeHints hints{};
    long supplied = 0;
    if (connection == nullptr ||
        XGetWMNormalHints(connection->display, idOf(windowId), &hints, &supplied) == 0)
        return limits;
    // Only sizes whose flag is set are taken; the others keep SizeLimits' defaults.
    if ((hints.flags & PMinSize) != 0)
        limits.smallest = {hints.min_width, hints.min_height};
    if ((hints.flags & PMaxSize) != 0)
        limits.largest = {hints.max_width, hints.max_height};
    return limits;
}

unsigned long DesktopSession::colormapOf(const juce::String& windowId) const
{
    XWindowAttributes attributes;
    if (connection == nullptr ||
        XGetWindowAttributes(connection->display, idOf(windowId), &attributes) == 0)
        return None;
    return attributes.colormap;
}

bool DesktopSession::colormapExists(unsigned long colormap) const
{
    // None names no colormap, so it never exists.
    if (connection == nullptr || colormap == None)
        return false;
    auto* const x = connection->display;
    // Only a colormap the server keeps answers a query; for any other it reports BadColor.
    XSync(x, False);
    lastErrorCode = Success;
    XSetErrorHandler(recordError);
    XColor colour = {};
    XQueryColor(x, colormap, &colour);
    // The second sync waits for the query's reply or error before the ignoring handler returns.
    XSync(x, False);
    XSetErrorHandler(ignoreErrors);
    // Only BadColor counts as gone; any other error leaves the colormap counted as existing.
    return lastErrorCode != BadColor;
}

juce::String DesktopSession::focusedWindow() const
{
    if (connection == nullptr)
        return {};
    Window focus = None;
    int revert = 0;
    XGetInputFocus(connection->display, &focus, &revert);
    // None and PointerRoot mean no single window holds the focus.
    return focus == None || focus == PointerRoot ? juce::String() : nameOf(focus);
}

bool DesktopSession::hasFocus(const juce::String& windowId) const
{
    if (connection == nullptr)
        return false;
    if (focusedWindow() == windowId)
        return true;
    // Some toolkits (GTK) put the focus on a window of their own inside the top-level one; the
    // window manager then names the top-level one the active window.
    const auto active =
        connection->longs(DefaultRootWindow(connection->display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return !active.empty() && active[0] == idOf(windowId);
}

bool DesktopSession::waitForFocus(const juce::String& windowId, int timeoutMs) const
{
    // Each poll, 100 ms apart, repeats the request until the focus is seen, since a first request
    // may come before the window can take it.
    return waitUntil(
        [&]
        {
            if (hasFocus(windowId))
                return true;
            auto* const x = connection->display;
            if (managed)
            {
                // What a pager sends (xdotool windowactivate does the same).
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = idOf(windowId);
                event.xclient.message_type = connection->atom("_NET_ACTIVE_WINDOW");
                event.xclient.format = 32;
                event.xclient.data.l[0] = 2;
                event.xclient.data.l[1] = CurrentTime;
                XSendEvent(x, DefaultRootWindow(x), False,
                           SubstructureNotifyMask | SubstructureRedirectMask, &event);
            }
            else
            {
                // Without a window manager the focus is set directly; RevertToParent passes it to
                // the parent if the window goes away.
                XSetInputFocus(x, idOf(windowId), RevertToParent, CurrentTime);
            }
            XSync(x, False);
            return false;
        },
        timeoutMs, 100);
}

void DesktopSession::minimise(const juce::String& windowId) const
{
    if (connection == nullptr)
        return;
    auto* const x = connection->display;
    // XIconifyWindow asks for the window to be iconified through a message to the root rather than
    // unmapping it itself.
    XIconifyWindow(x, idOf(windowId), DefaultScreen(x));
    XSync(x, False);
}

bool DesktopSession::waitUntilSettled(const juce::String& windowId, int timeoutMs) const
{
    // A text caret blinks on its own.
    constexpr int caretPixels = 64;
    // Pictures are cheap: a few alike in a row, so that a paint still pending can show.
    constexpr int alikeInARow = 3;
    juce::Image last;
    int alike = 0;
    return waitUntil(
        [&]
        {
            const auto shown = capture(windowId);
            // A single-colour picture, as from a window not yet painted, never counts as settled.
            const bool same =
                shown.isValid() && !isOneColour(shown) && samePixels(shown, last, caretPixels);
            alike = same ? alike + 1 : 0;
            last = shown;
            // alike counts matching pairs in a row: two matching comparisons mean three alike
            // pictures, so it returns at 2.
            return alike >= alikeInARow - 1;
        },
        timeoutMs);
}

juce::Image DesktopSession::capture(const juce::String& windowId, juce::Rectangle<int> part) const
{
    const auto area = viewableArea(windowId);
    // An empty part means the whole window; otherwise part is relative to the window, so part
    // (10,10,50,20) of a window at (100,50) is taken at (110,60,50,20), clipped to the window.
    if (area.isEmpty() || part.isEmpty())
        return captureArea(area);
    return captureArea(part.translated(area.getX(), area.getY()).getIntersection(area));
}

juce::Image DesktopSession::captureScreen() const
{
    return captureArea(screenArea());
}

juce::Image DesktopSession::captureArea(juce::Rectangle<int> area) const
{
    // XGetImage on the root fails for an area reaching past the screen, so the area is clipped
    // first.
    area = area.getIntersection(screenArea());
    if (area.isEmpty())
        return {};
    // A null connection gives an empty screen area, which returns above, so the connection exists
    // here.
    auto* const x = connection->display;
    // Taken from the root: what a person sees there, whatever window is in front.
    auto* shot =
        XGetImage(x, DefaultRootWindow(x), area.getX(), area.getY(), (unsigned) area.getWidth(),
                  (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};
    auto image = toImage(*shot);
    XDestroyImage(shot);
    return image;
}

void DesktopSession::sendUnchangedConfigure(const juce::String& windowId) const
{
    const auto area = viewableArea(windowId);
    if (area.isEmpty())
        return;
    auto* const x = connection->display;
    XEvent event{};
    // A ConfigureNotify that repeats the window's present root position and size, in the form a
    // window manager sends after a move.
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = idOf(windowId);
    event.xconfigure.window = idOf(windowId);
    event.xconfigure.x = area.getX();
    event.xconfigure.y = area.getY();
    event.xconfigure.width = area.getWidth();
    event.xconfigure.height = area.getHeight();
    event.xconfigure.above = None;
    XSendEvent(x, idOf(windowId), False, StructureNotifyMask, &event);
    XSync(x, False);
}

void DesktopSession::pressKey(const juce::String& keyName) const
{
    if (connection == nullptr)
        return;
    auto* const x = connection->display;
    // keyName is a keysym name such as "Return"; an unknown name gives NoSymbol and then keycode
    // 0.
    const auto code = XKeysymToKeycode(x, XStringToKeysym(keyName.toRawUTF8()));
    // Press then release; the sync makes sure the server has both before returning.
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    XSync(x, False);
}

bool DesktopSession::sendWhileProgramWaitsForServer(pid_t program,
                                                    const std::function<void()>& send,
                                                    int timeoutMs) const
{
    if (connection == nullptr)
        return false;
    auto* const x = connection->display;
    // While this connection holds the server, the server answers no other client: the program's
    // next request that needs an answer keeps it waiting.
    XGrabServer(x);
    XSync(x, False);
    // Polls every millisecond, since the program's main thread may pass through such a wait only
    // briefly.
    const bool waiting = waitUntil([&] { return waitsForServer(program); }, timeoutMs, 1);
    if (waiting)
    {
        // The server keeps serving this connection, so what send does here is processed while the
        // program still waits.
        send();
        XSync(x, False);
    }
    // The grab is released whether or not the wait succeeded, or the server would answer no one
    // else.
    XUngrabServer(x);
    XSync(x, False);
    return waiting;
}

bool samePixels(const juce::Image& a, const juce::Image& b, int tolerated)
{
    // Invalid images or different bounds never match.
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData first(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second(b, juce::Image::BitmapData::readOnly);
    // Lines alike byte for byte, as most are, need no look at their pixels.
    const bool sameLayout =
        a.getFormat() == b.getFormat() && first.pixelStride == second.pixelStride;
    // Bytes compared per line, such as 400 pixels times 4 bytes giving 1600.
    const auto lineBytes = (size_t) (first.width * first.pixelStride);
    int differing = 0;
    for (int y = 0; y < first.height; ++y)
    {
        if (sameLayout &&
            std::memcmp(first.getLinePointer(y), second.getLinePointer(y), lineBytes) == 0)
            continue;
        for (int x = 0; x < first.width; ++x)
            if (first.getPixelColour(x, y) != second.getPixelColour(x, y) &&
                ++differing > tolerated)
                return false;
    }
    return true;
}

} // namespace nerrow::test
