#pragma once

#include "platform/Clock.h"

#include <atomic>

namespace nerrow::sim
{

class SimScheduler;

// Time that moves only when the program waits. Before a wait returns, every simulated-device
// action due within it has run, so a test never sees a time-out that real time would not give.
class VirtualClock : public nerrow::Clock
{
public:
    explicit VirtualClock(SimScheduler* scheduler = nullptr);

    double nowMs() override;
    void sleep(int milliseconds) override;

    // Delivers JUCE messages already posted (when called on the message thread), then moves on.
    void runMessageLoop(int milliseconds) override;

    // Moves time forward, running the due device actions in order.
    void advance(double milliseconds);

private:
    std::atomic<double> now{1000.0};
    SimScheduler* const scheduler;
};

} // namespace nerrow::sim
