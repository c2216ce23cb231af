#pragma once

#include "platform/Clock.h"

namespace nerrow
{

class RealClock : public Clock
{
public:
    // CLOCK_MONOTONIC, to the nanosecond.
    double nowMs() override;
    void sleep(int milliseconds) override;

    // Once JUCE's quit message is out, messages wait for the main loop and the rest of the wait
    // is slept, so a wait never ends early.
    void runMessageLoop(int milliseconds) override;

    // Blocks the calling thread until nowMs() reads endMs or later; never returns before.
    void sleepUntil(double endMs);
};

} // namespace nerrow
