#pragma once

#include "platform/Clock.h"

#include <chrono>

namespace nerrow
{

// CLOCK_MONOTONIC in milliseconds, to the nanosecond: std::chrono::steady_clock is that clock
// with glibc on Linux, as the X server's time is (in whole milliseconds).
inline double monotonicMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class RealClock : public Clock
{
public:
    double nowMs() override { return monotonicMs(); }
    void sleep(int milliseconds) override;

    // Once JUCE's quit message is out, messages wait for the main loop and the rest of the wait
    // is slept, so a wait never ends early.
    void runMessageLoop(int milliseconds) override;

    // Blocks the calling thread until nowMs() reads endMs or later; never returns before.
    void sleepUntil(double endMs);
};

} // namespace nerrow
