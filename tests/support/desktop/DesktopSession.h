#pragma once

#include "tests/support/Waiting.h"
#include "tests/support/desktop/SpawnedProcess.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace nerrow::test
{

// True when both pictures are valid, of one size, and alike in every pixel but at most
// `tolerated` of them.
bool samePixels(const juce::Image& a, const juce::Image& b, int tolerated = 0);

// An X display of its own (Xvfb), with a small window manager when asked for, so that windows
// get title bars as a person sees them, and the X clients the tests drive it with.
class DesktopSession
{
public:
    explicit DesktopSession(bool withWindowManager);
    ~DesktopSession();

    // Empty when the session runs; else why it does not (a missing program, Xvfb failing).
    const juce::String& getProblem() const { return problem; }
    const juce::String& getDisplay() const { return display; }

    // Runs an X client (xdotool, xprop, xwininfo, import) on this display; its standard output.
    juce::String run(const juce::StringArray& command, int* exitCode = nullptr) const;

    // Ids of the visible windows whose name matches the regular expression; with a process id,
    // only that process's windows.
    juce::StringArray findWindows(const juce::String& namePattern, pid_t pid = 0) const;

    // Waits for a visible window whose name matches (of the process, when one is given) and
    // whose place and size have settled, as a person would before using it; empty when none
    // shows within the scaled bound.
    juce::String waitForWindow(const juce::String& namePattern, pid_t pid = 0,
                               int timeoutMs = appearTimeoutMs) const;

    // Where the window's client area lies on the screen; empty when the window is not viewable
    // (unmapped, gone, or its parent unmapped).
    juce::Rectangle<int> viewableArea(const juce::String& windowId) const;

    // True when the window holds the input focus, or the window manager names it the active one.
    bool hasFocus(const juce::String& windowId) const;

    // Asks the window manager to activate the window until it holds the input focus; asking
    // again is harmless. False when it never got the focus within the scaled bound.
    bool waitForFocus(const juce::String& windowId, int timeoutMs = effectTimeoutMs) const;

    // Waits until the window is viewable, has painted (its picture is not of one colour) and
    // shows the same picture twice in a row, so that it has handled what was pending; false
    // when that does not come within the scaled bound.
    bool waitUntilSettled(const juce::String& windowId, int timeoutMs = effectTimeoutMs) const;

    // What the window shows, as a picture of its client area.
    juce::Image capture(const juce::String& windowId) const;

    // The programs a session needs that this machine lacks.
    static juce::StringArray missingPrograms(bool withWindowManager);

private:
    juce::String display;
    juce::String problem;
    std::unique_ptr<SpawnedProcess> server;
    std::unique_ptr<SpawnedProcess> windowManager;
};

} // namespace nerrow::test
