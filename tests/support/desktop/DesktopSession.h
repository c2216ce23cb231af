#pragma once

#include "tests/support/desktop/SpawnedProcess.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace nerrow::test
{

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

    // Ids of the visible windows whose name matches the regular expression.
    juce::StringArray findWindows(const juce::String& namePattern) const;

    // Waits for a visible window whose name matches and whose place and size have settled, as
    // a person would before using it; empty when none shows in time.
    juce::String waitForWindow(const juce::String& namePattern, int timeoutMs) const;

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
