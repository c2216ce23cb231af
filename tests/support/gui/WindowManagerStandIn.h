#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nerrow::test
{

// Takes a window manager's part on a display that has none, on an X connection of its own: a
// window that asks to be shown is mapped only when the test says so, as a window manager maps it
// a while after the program asked, and is then given the input focus, as a window manager gives
// it. Requests to move, resize or restack windows are granted as they come.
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

private:
    struct Connection;
    void handleRequests();

    std::unique_ptr<Connection> connection;
    juce::String problem;
};

} // namespace nerrow::test
