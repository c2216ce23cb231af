#include "platform/RealClock.h"

#include "platform/PendingMessages.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <thread>

namespace nerrow
{

double RealClock::nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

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

    for (auto left = end - nowMs(); left > 0; left = end - nowMs())
    {
        if (messageManager != nullptr && !messageManager->hasStopMessageBeenSent())
            dispatchPendingMessages();

        if (end - nowMs() > 2.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else
            sleepUntil(end);
    }
}

void RealClock::sleepUntil(double endMs)
{
    // The system's sleep overshoots by a tenth of a millisecond or more, which many 1 ms pauses
    // would add up: sleep a little short, then wait out the rest.
    constexpr double marginMs = 0.25;
    const auto left = endMs - nowMs();
    if (left > marginMs)
        std::this_thread::sleep_for(
            std::chrono::microseconds((long long) ((left - marginMs) * 1000)));
    while (nowMs() < endMs)
        std::this_thread::yield();
}

} // namespace nerrow
