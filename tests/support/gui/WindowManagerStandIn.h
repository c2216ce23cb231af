#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nerrow::test
{

// Takes a window manager's part on a display that has none, on an X connection of its own: a
// window that asks to be shown is mapped only when the test says so, as a window manager maps it
// a while after the program asked, and is then given the input focus, as a window manager gives
// it. Requests to move, resize or restack windows are granted as they come.
//
// It can also frame a window in two steps, as openbox does: the window is first put into a frame
// that passes through the screen's corner, and only then is the frame placed where the window
// asks to be. Requests of a framed window move and restack its frame.
class WindowManagerStandIn
{
public:
    WindowManagerStandIn();
    ~WindowManagerStandIn();

    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    // Empty when it manages the display's windows; else why not.
    const juce::String& getProblem() const { return problem; }

    // Handles the requests that came since; true once the component's window has asked to be
    // shown.
    bool showRequested(juce::Component& component);

    // Maps the component's window and gives it the input focus.
    void showAndFocus(juce::Component& component);

    // Once the component's window has asked to be shown (waiting for that within the scaled
    // bound), maps it in a frame of its own, without borders, in the screen's top-left corner;
    // false when it did not ask.
    bool showInFrameInTheCorner(juce::Component& component);

    // Moves the frame so that the window lies where it last asked to be (a move it asked for,
    // else the place its WM_NORMAL_HINTS give), tells the window so with a synthetic
    // ConfigureNotify, raises the frame and gives the window the input focus.
    void placeFrame(juce::Component& component);

private:
    struct Connection;
    void handleRequests();

    std::unique_ptr<Connection> connection;
    juce::String problem;
};

} // namespace nerrow::test
