#include "platform/Clock.h"
#include "platform/RealClock.h"

#include <gtest/gtest.h>

namespace
{

class CountingClock : public nerrow::Clock
{
public:
    double nowMs() override { return now; }
    void sleep(int ms) override
    {
        now += ms;
        ++sleeps;
    }
    void runMessageLoop(int ms) override
    {
        now += ms;
        ++loops;
    }

    double now = 0;
    int sleeps = 0;
    int loops = 0;
};

} // namespace

TEST(Clock, ScopedClockReplacesAndRestoresTheProcessClock)
{
    auto& real = nerrow::clock();
    {
        CountingClock counting;
        nerrow::ScopedClock scoped(counting);
        nerrow::clock().sleep(5);
        nerrow::clock().runMessageLoop(7);
        EXPECT_EQ(counting.sleeps, 1);
        EXPECT_EQ(counting.loops, 1);
        EXPECT_EQ(nerrow::clock().nowMs(), 12.0);
    }
    EXPECT_EQ(&nerrow::clock(), &real);
}

TEST(Clock, RealMessageLoopWaitLastsAtLeastItsTime)
{
    nerrow::RealClock clock;
    for (int ms : {1, 20})
    {
        const auto start = clock.nowMs();
        clock.runMessageLoop(ms);
        EXPECT_GE(clock.nowMs() - start, ms - 0.5) << ms;
    }
}

TEST(Clock, RealSleepLastsAtLeastItsTime)
{
    nerrow::RealClock clock;
    for (int ms : {1, 2, 15})
    {
        const auto start = clock.nowMs();
        clock.sleep(ms);
        EXPECT_GE(clock.nowMs() - start, (double) ms) << ms;
    }
}
