#include "platform/RealClock.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace nerrow
{

double RealClock::nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void RealClock::sleep(int milliseconds)
{
    if (milliseconds > 0)
        juce::Thread::sleep(milliseconds);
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
