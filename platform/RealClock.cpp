#include "platform/RealClock.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace nerrow
{

double RealClock::nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void RealClock::sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;

    // The system's sleep overshoots by a tenth of a millisecond or more, which the mapping
    // transfer's many 1 ms pauses would add up: sleep a little short, then wait out the rest.
    constexpr int marginUs = 250;
    const auto end = nowMs() + milliseconds;
    std::this_thread::sleep_for(std::chrono::microseconds(milliseconds * 1000 - marginUs));
    while (nowMs() < end)
        std::this_thread::yield();
}

void RealClock::runMessageLoop(int milliseconds)
{
    if (milliseconds <= 0)
        return;

    const auto end = nowMs() + milliseconds;
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager != nullptr && messageManager->isThisTheMessageThread())
        messageManager->runDispatchLoopUntil(milliseconds);

    // The dispatch loop counts whole milliseconds and may return up to one early.
    for (auto left = end - nowMs(); left > 0; left = end - nowMs())
        juce::Thread::sleep((int) std::ceil(left));
}

} // namespace nerrow
