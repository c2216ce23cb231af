#include "platform/RealClock.h"

#include "platform/PendingMessages.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <sys/prctl.h>

namespace nerrow
{

namespace
{

// The kernel lets a sleeping thread's timer fire up to the thread's timer slack late (50 µs by
// default) so that wake-ups can be grouped; over the many 1 ms pauses of the device protocols
// that alone would add 5 % to a transfer.
constexpr unsigned long timerSlackNs = 1000;

// Even so a thread wakes some tens of microseconds after its timer (more on a virtual machine).
// Each thread learns how late it typically wakes, sleeps that much less and waits out what is
// left awake; the bound keeps that awake part to the few microseconds a quiet machine needs.
constexpr double maxEarlyWakeMs = 0.1;
constexpr double earlyWakeStepMs = 0.001;

// How often a long message-loop wait looks for new messages.
constexpr double messageCheckIntervalMs = 1.0;

struct ThreadWakeUps
{
    ThreadWakeUps() { ::prctl(PR_SET_TIMERSLACK, timerSlackNs, 0, 0, 0); }

    // Moves the guess towards the median lateness: about half the wake-ups then come early and
    // are waited out awake, the others come that much less late.
    void learn(double latenessMs)
    {
        earlyMs += latenessMs > earlyMs ? earlyWakeStepMs : -earlyWakeStepMs;
        earlyMs = std::clamp(earlyMs, 0.0, maxEarlyWakeMs);
    }

    double earlyMs = 0.0;
};

ThreadWakeUps& threadWakeUps()
{
    thread_local ThreadWakeUps wakeUps;
    return wakeUps;
}

timespec monotonicTimeAt(double ms)
{
    const auto ns = (long long) std::ceil(ms * 1.0e6);
    return {(time_t) (ns / 1000000000), (long) (ns % 1000000000)};
}

} // namespace

void RealClock::sleep(int milliseconds)
{
    if (milliseconds > 0)
        sleepUntil(nowMs() + milliseconds);
}

void RealClock::runMessageLoop(int milliseconds)
{
    if (milliseconds <= 0)
        return;

    // Messages are handled as they come, at most a millisecond late, and the wait ends on time
    // instead of on JUCE's whole milliseconds. Once the quit message is out the rest is slept.
    const auto end = nowMs() + milliseconds;
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    for (auto now = nowMs(); now < end; now = nowMs())
    {
        if (messageManager != nullptr && !messageManager->hasStopMessageBeenSent())
            dispatchPendingMessages();

        sleepUntil(std::min(nowMs() + messageCheckIntervalMs, end));
    }
}

void RealClock::sleepUntil(double endMs)
{
    auto& wakeUps = threadWakeUps();

    // To an absolute time, so that a signal that wakes the thread early changes nothing (the
    // standard library's sleep_until sleeps the time left, from a reading taken before).
    const auto wakeAt = endMs - wakeUps.earlyMs;
    if (nowMs() < wakeAt)
    {
        const auto deadline = monotonicTimeAt(wakeAt);
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
        {
        }
        wakeUps.learn(nowMs() - wakeAt);
    }

    // Handing the processor on (yield) here would, on a busy machine, cost a whole time slice.
    while (nowMs() < endMs)
    {
    }
}

} // namespace nerrow
