/*
 * Virtual time for the simulation: now starts at 1000 ms and moves only through advance, which
 * sleep and runMessageLoop both call. When a scheduler is given, advance steps through the due
 * device actions one due time at a time, waiting for each to finish before going on, so an action
 * sees the clock at its own due time.
 */
#include "sim/VirtualClock.h"

#include "platform/PendingMessages.h"
#include "sim/SimScheduler.h"

namespace nerrow::sim
{

VirtualClock::VirtualClock(SimScheduler* schedulerToUse) : scheduler(schedulerToUse) {}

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
    // A negative wait counts as zero, so time never goes back.
    const auto target = now.load() + (milliseconds > 0 ? milliseconds : 0.0);
    if (scheduler != nullptr)
    {
        double next = 0;
        // Asked again on each pass, so an action that an earlier one scheduled inside the window
        // is also run.
        while (scheduler->nextDueTime(next) && next <= target)
        {
            // An action already overdue runs at the current time rather than pulling the clock
            // back.
            if (next > now.load())
                now.store(next);
            scheduler->waitUntilDoneUpTo(now.load());
        }
    }

    now.store(target);

    if (scheduler != nullptr)
        scheduler->waitUntilDoneUpTo(target);
}

} // namespace nerrow::sim
