/*
 * Stretches test bounds by an environment factor and polls a condition until it holds or the
 * stretched deadline passes.
 */
#include "tests/support/Waiting.h"

#include <juce_core/juce_core.h>

namespace nerrow::test
{

int scaledMs(int timeoutMs)
{
    // With a scale of 2.5, 60000 becomes 150000; the product is clamped to 1..1e9 so that it fits
    // an int.
    const auto scale = juce::SystemStats::getEnvironmentVariable("NERROW_TEST_TIMEOUT_SCALE", "1")
                           .getDoubleValue();
    // Nonsense (zero, negative, not a number) leaves the bound as it is.
    return scale > 0 ? (int) juce::jlimit(1.0, 1.0e9, timeoutMs * scale) : timeoutMs;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + scaledMs(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return condition();
        juce::Thread::sleep(pollMs);
    }
    return true;
}

} // namespace nerrow::test
