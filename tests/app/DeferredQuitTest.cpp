/*
 * Tests DeferredQuit, built from a busy check and a quit action: a request quits at once when
 * nothing is busy, and otherwise stays pending and quits exactly once, on the message loop, after
 * the busy check turns false.
 */
#include "app/DeferredQuit.h"

#include <gtest/gtest.h>

namespace
{

void runMessageLoop(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

} // namespace

TEST(DeferredQuit, QuitsAtOnceWhenNothingIsBusy)
{
    int quits = 0;
    DeferredQuit deferredQuit([] { return false; }, [&] { ++quits; });
    deferredQuit.request();
    EXPECT_EQ(1, quits);
    EXPECT_FALSE(deferredQuit.isPending());
}

TEST(DeferredQuit, WaitsUntilTheBusyStepHasEnded)
{
    bool busy = true;
    int quits = 0;
    DeferredQuit deferredQuit([&] { return busy; }, [&] { ++quits; });

    deferredQuit.request();
    // A second request while pending must not queue a second quit; the final 150 ms loop checks
    // this.
    deferredQuit.request();
    runMessageLoop(200);
    EXPECT_EQ(0, quits);
    EXPECT_TRUE(deferredQuit.isPending());

    busy = false;
    // Up to 50 passes of 10 ms, so the quit has about half a second to arrive.
    for (int i = 0; i < 50 && quits == 0; ++i)
        runMessageLoop(10);
    EXPECT_EQ(1, quits);
    EXPECT_FALSE(deferredQuit.isPending());
    runMessageLoop(150);
    EXPECT_EQ(1, quits);
}
