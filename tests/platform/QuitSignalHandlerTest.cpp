/*
 * Tests QuitSignalHandler, which turns SIGINT, SIGTERM or SIGHUP into one call of its callback on
 * the JUCE message thread, not inside the signal handler. When destroyed, it puts back the signal
 * action that was set before it.
 */
#include "platform/QuitSignalHandler.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <csignal>

using nerrow::QuitSignalHandler;

namespace
{

int countAfterMessageLoop(const int& count)
{
    // Runs the loop in 10 ms steps, for up to half a second, until the callback has run.
    for (int i = 0; i < 50 && count == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return count;
}

volatile std::sig_atomic_t earlierHandlerCalls = 0;

} // namespace

TEST(QuitSignalHandler, EachQuitSignalBecomesOneCallOnTheMessageThread)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(signalNumber);
        int calls = 0;
        QuitSignalHandler handler(
            [&]
            {
                EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
                ++calls;
            });

        // raise returns after the handler has run, so calls still being 0 shows that the callback
        // is deferred to the loop.
        ASSERT_EQ(0, std::raise(signalNumber));
        EXPECT_EQ(0, calls) << "the signal handler itself must not call back";
        EXPECT_EQ(1, countAfterMessageLoop(calls));
    }
}

TEST(QuitSignalHandler, RestoresTheEarlierActionWhenDestroyed)
{
    std::signal(SIGTERM, [](int) { earlierHandlerCalls = earlierHandlerCalls + 1; });
    int calls = 0;
    {
        QuitSignalHandler handler([&] { ++calls; });
    }
    ASSERT_EQ(0, std::raise(SIGTERM));
    // The earlier handler runs again, and the destroyed handler's callback never runs.
    EXPECT_EQ(1, earlierHandlerCalls);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(0, calls);
    // Back to the default action, so later tests are not caught by this handler.
    std::signal(SIGTERM, SIG_DFL);
}
