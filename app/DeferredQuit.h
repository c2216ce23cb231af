#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Quits the application at once, or, while the firmware wizard runs a step, as soon as the step
// has ended: once JUCE's quit flag is set every message-loop wait returns at once, which would
// collapse a running upload's pacing.
class DeferredQuit : private juce::Timer
{
public:
    // By default busy means the wizard's busy flag and quitting means JUCE's quit.
    DeferredQuit();
    DeferredQuit(std::function<bool()> isBusy, std::function<void()> quit);
    ~DeferredQuit() override;

    void request();
    bool isPending() const { return isTimerRunning(); }

private:
    void timerCallback() override;

    std::function<bool()> isBusy;
    std::function<void()> quit;
};
