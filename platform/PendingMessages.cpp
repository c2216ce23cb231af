#include "platform/PendingMessages.h"

#include <juce_events/juce_events.h>

namespace juce
{
// One step of JUCE's dispatch loop (its plug-in message thread declares it the same way).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace nerrow
{

void dispatchPendingMessages()
{
    constexpr int maxMessages = 64;

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || !messageManager->isThisTheMessageThread())
        return;

    for (int count = 0; count < maxMessages; ++count)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            return;
}

} // namespace nerrow
