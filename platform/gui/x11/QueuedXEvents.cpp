#include "platform/gui/x11/JuceX11.h"

#include "platform/gui/x11/QueuedXEvents.h"

// JUCE's hook into its Linux event loop: runs the callback it keeps for a file descriptor.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace nerrow
{

namespace
{

class QueuedXEventPump : public juce::DeletedAtShutdown, private juce::Timer
{
public:
    QueuedXEventPump() { startTimer(intervalMs); }
    ~QueuedXEventPump() override { stopTimer(); }

private:
    // Short enough that nobody notices the wait, long enough to cost nothing when idle.
    static constexpr int intervalMs = 10;

    void timerCallback() override
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = system != nullptr ? system->getDisplay() : nullptr;
        if (display == nullptr)
            return;
        int queued = 0;
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            queued = QLength(display); // a field of the display: no request, no read
        }
        // JUCE's reader takes every event from the queue, not only the first.
        if (queued > 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(ConnectionNumber(display));
    }
};

} // namespace

void installQueuedXEventPump()
{
    JUCE_ASSERT_MESSAGE_THREAD
    static bool installed = false;
    if (installed || juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    installed = true;
    // Deleted with JUCE's other singletons as the program shuts down.
    new QueuedXEventPump();
}

} // namespace nerrow
