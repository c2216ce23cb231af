#pragma once

#include "tests/support/Waiting.h"
#include "tests/support/desktop/SpawnedProcess.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace nerrow::test
{

// True when both pictures are valid, of one size, and alike in every pixel but at most
// `tolerated` of them.
bool samePixels(const juce::Image& a, const juce::Image& b, int tolerated = 0);

// An X display of its own (Xvfb), with a small window manager when asked for, so that windows
// get title bars as a person sees them. The session looks at the display (windows, places, focus,
// pictures) through one Xlib connection of its own, which costs no process and almost no time on
// a busy machine; the mouse and the keys go through xdotool, as a person's would.
//
// Windows are named by their X id in decimal, as xdotool prints them.
class DesktopSession
{
public:
    explicit DesktopSession(bool withWindowManager);
    ~DesktopSession();

    // Empty when the session runs; else why it does not (a missing program, Xvfb failing).
    const juce::String& getProblem() const { return problem; }
    const juce::String& getDisplay() const { return display; }

    // Runs an X client (xdotool) on this display; its standard output.
    juce::String run(const juce::StringArray& command, int* exitCode = nullptr) const;

    // Ids of the viewable windows whose name (_NET_WM_NAME, else WM_NAME) matches the extended
    // regular expression; with a process id, only that process's windows (_NET_WM_PID). An empty
    // pattern matches every window.
    juce::StringArray findWindows(const juce::String& namePattern, pid_t pid = 0) const;

    // Waits for a viewable window whose name matches (of the process, when one is given) and
    // whose place and size have settled, as a person would before using it; empty when none
    // shows within the scaled bound.
    juce::String waitForWindow(const juce::String& namePattern, pid_t pid = 0,
                               int timeoutMs = appearTimeoutMs) const;

    // Where the window's client area lies on the screen; empty when the window is not viewable
    // (unmapped, gone, or its parent unmapped).
    juce::Rectangle<int> viewableArea(const juce::String& windowId) const;

    // The window's ancestor that is a child of the root (its frame, where a window manager framed
    // it, else the window itself), and where that lies on the screen.
    juce::String topLevelOf(const juce::String& windowId) const;
    juce::Rectangle<int> frameArea(const juce::String& windowId) const;

    // The top-level window a person sees in front at a point of the screen; empty over the root.
    juce::String topLevelAt(juce::Point<int> onScreen) const;

    juce::Rectangle<int> screenArea() const;

    // The process that made the window (_NET_WM_PID); 0 when it does not say.
    pid_t processOf(const juce::String& windowId) const;

    // The window's name, and the names of the atoms a property of the window lists
    // (_NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS).
    juce::String windowName(const juce::String& windowId) const;
    juce::StringArray atomsOf(const juce::String& windowId, const juce::String& property) const;

    // The smallest and the largest size the window asks the window manager to keep it within
    // (WM_NORMAL_HINTS); a zero size where it names none.
    struct SizeLimits
    {
        juce::Point<int> smallest, largest;
    };
    SizeLimits sizeLimitsOf(const juce::String& windowId) const;

    // The colormap the window was made with; 0 when the window is gone.
    unsigned long colormapOf(const juce::String& windowId) const;
    // True while the X server still keeps the colormap, whoever made it.
    bool colormapExists(unsigned long colormap) const;

    // The window that holds the input focus; empty when none does.
    juce::String focusedWindow() const;

    // True when the window holds the input focus, or the window manager names it the active one.
    bool hasFocus(const juce::String& windowId) const;

    // Asks the window manager to activate the window (without one, gives it the focus) until it
    // holds the input focus. The request is repeated because a window manager passes over one
    // made while it is still framing a new window, and a program may take the focus back for a
    // window it has just shown; repeating it activates the same window. False when it never got
    // the focus within the scaled bound.
    bool waitForFocus(const juce::String& windowId, int timeoutMs = effectTimeoutMs) const;

    // Asks the window manager to minimise the window, as its title bar's button does.
    void minimise(const juce::String& windowId) const;

    // Waits until the window is viewable, has painted (its picture is not of one colour) and
    // shows the same picture a few times in a row, so that it has handled what was pending;
    // false when that does not come within the scaled bound.
    bool waitUntilSettled(const juce::String& windowId, int timeoutMs = effectTimeoutMs) const;

    // What the screen shows where the window's client area is, or a part of it (in the window's
    // coordinates); invalid when the window is not viewable.
    juce::Image capture(const juce::String& windowId, juce::Rectangle<int> part = {}) const;
    // What the whole screen shows.
    juce::Image captureScreen() const;

    // What a window manager sends a client when it restacks or focuses it without moving or
    // resizing it: a synthetic ConfigureNotify with the client's place on the screen and size.
    void sendUnchangedConfigure(const juce::String& windowId) const;

    // A key pressed and released as from the keyboard (XTest, through this connection).
    void pressKey(const juce::String& keyName) const;

    // Holds the server until the program's message thread waits for the server's answer to a
    // request (a round trip), then runs `send` (requests on this connection) and lets go. What
    // `send` makes the server deliver to the program arrives while it waits, so Xlib reads it into
    // the program's own queue and the program's socket no longer shows it: what happens now and
    // then when a program asks the server something while a person clicks or types. False, with
    // nothing sent, when the program made no round trip within the bound.
    bool sendWhileProgramWaitsForServer(pid_t program, const std::function<void()>& send,
                                        int timeoutMs = effectTimeoutMs) const;

    // Starts openbox on the display and waits until it manages the screen; null, with why in
    // problem, when it does not come.
    static std::unique_ptr<SpawnedProcess> startWindowManager(const juce::String& display,
                                                              juce::String& problem);

    // The programs a session needs that this machine lacks.
    static juce::StringArray missingPrograms(bool withWindowManager);

private:
    struct Connection;

    juce::Image captureArea(juce::Rectangle<int> onScreen) const;

    juce::String display;
    juce::String problem;
    bool managed = false;
    std::unique_ptr<SpawnedProcess> server;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<SpawnedProcess> windowManager;
};

} // namespace nerrow::test
