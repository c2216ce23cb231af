#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace nerrow::sim
{

// Runs the simulated devices' actions (replies, ports appearing) at their time, one at a time,
// on a thread of its own, as the system's MIDI callbacks come. Times are those of the
// process-wide clock, so the same devices run in real time or on a VirtualClock.
class SimScheduler
{
public:
    SimScheduler();
    ~SimScheduler();

    SimScheduler(const SimScheduler&) = delete;
    SimScheduler& operator=(const SimScheduler&) = delete;

    // Runs the action once delayMs have passed on the clock (at once when <= 0). Actions due at
    // the same time run in the order they were scheduled.
    void schedule(double delayMs, std::function<void()> action);

    // Time of the earliest pending action; false when none is pending.
    bool nextDueTime(double& time);

    // Blocks until no action due at or before the time is pending or running.
    void waitUntilDoneUpTo(double time);

    // Blocks until nothing is pending or running (in real time).
    void waitUntilIdle();

private:
    void run();

    std::mutex mutex;
    std::condition_variable changed;
    std::multimap<std::pair<double, std::uint64_t>, std::function<void()>> pending;
    std::uint64_t sequence = 0;
    bool running = false;
    bool quitting = false;
    std::thread thread;
};

} // namespace nerrow::sim
