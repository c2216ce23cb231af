#include "sim/VirtualClock.h"

#include "sim/SimScheduler.h"

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own step of its dispatch loop (its plug-in message thread declares it the same way).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace nerrow::sim
{

VirtualClock::VirtualClock(SimScheduler* schedulerToUse) : scheduler(schedulerToUse) {}

void VirtualClock::setScheduler(SimScheduler* schedulerToUse)
{
    scheduler.store(schedulerToUse);
}

double VirtualClock::nowMs()
{
    return now.load();
}

void VirtualClock::sleep(int milliseconds)
{
    advance(milliseconds);
}

void VirtualClock::runMessageLoop(int milliseconds)
{
    // What is already posted, without the real millisecond that JUCE's loop sleeps when idle:
    // uploads wait 1 ms after every second message. Bounded, as a message may post another.
    constexpr int maxMessagesPerWait = 64;
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && messageManager->isThisTheMessageThread())
        for (int count = 0; count < maxMessagesPerWait; ++count)
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                break;

    advance(milliseconds);
}

void VirtualClock::advance(double milliseconds)
{
    const auto target = now.load() + (milliseconds > 0 ? milliseconds : 0.0);
    auto* activeScheduler = scheduler.load();

    if (activeScheduler != nullptr)
    {
        double next = 0;
        while (activeScheduler->nextDueTime(next) && next <= target)
        {
            if (next > now.load())
                now.store(next);
            activeScheduler->waitUntilDoneUpTo(now.load());
        }
    }

    now.store(target);

    if (activeScheduler != nullptr)
        activeScheduler->waitUntilDoneUpTo(target);
}

} // namespace nerrow::sim
