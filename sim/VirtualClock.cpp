#include "sim/VirtualClock.h"

#include "platform/PendingMessages.h"
#include "sim/SimScheduler.h"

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
    // What is already posted, without the real millisecond that JUCE's loop sleeps when idle.
    nerrow::dispatchPendingMessages();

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
