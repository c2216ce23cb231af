#pragma once

#include <juce_core/juce_core.h>

namespace nerrow::test
{

// openbox on the test process's own display, for screen tests of what a window manager makes of
// the program's windows. Ended with this object.
class WindowManagerOnDisplay
{
public:
    WindowManagerOnDisplay();
    ~WindowManagerOnDisplay();

    // Empty once openbox manages the screen; else why it does not.
    const juce::String& getProblem() const { return problem; }

private:
    juce::ChildProcess openbox;
    juce::String problem;
};

} // namespace nerrow::test
