#include "platform/Clock.h"
#include "platform/RealClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <pthread.h>
#include <thread>
#include <vector>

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

TEST(Clock, RealWaitsNeverEndEarly)
{
    // Every device pause rests on this: a message must not go out before its pause is over,
    // however short the pause and whether the wait sleeps or runs the message loop.
    nerrow::RealClock clock;
    const struct
    {
        const char* name;
        std::function<void(int)> wait;
        std::vector<int> times;
    } cases[] = {
        {"sleep", [&](int ms) { clock.sleep(ms); }, {1, 1, 1, 1, 1, 1, 1, 1, 2, 15}},
        {"message loop", [&](int ms) { clock.runMessageLoop(ms); }, {1, 1, 1, 1, 2, 20}},
    };
    for (const auto& c : cases)
        for (int ms : c.times)
        {
            const auto start = clock.nowMs();
            c.wait(ms);
            EXPECT_GE(clock.nowMs() - start, (double) ms) << c.name << " " << ms;
        }
}

namespace
{

void ignoreSignal(int) {}

} // namespace

TEST(Clock, ASignalDoesNotCutARealSleepShort)
{
    // A signal ends the system's sleep early; the pause must still last its whole time.
    struct sigaction action = {};
    action.sa_handler = ignoreSignal;
    struct sigaction previous;
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    nerrow::RealClock clock;
    std::atomic<bool> done{false};
    double slept = 0.0;
    std::thread sleeper(
        [&]
        {
            const auto start = clock.nowMs();
            clock.sleep(100);
            slept = clock.nowMs() - start;
            done = true;
        });
    // Until it wakes, so that signals land while it sleeps however late the thread starts.
    while (!done)
    {
        ::pthread_kill(sleeper.native_handle(), SIGUSR1);
        clock.sleep(5);
    }
    sleeper.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_GE(slept, 100.0);
}
