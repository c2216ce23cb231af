/*
 * Runs scheduled actions one at a time on a worker thread, ordered by due time and then by order
 * of scheduling through the multimap key. The worker runs each action with the lock released and
 * the running flag set, so the wait methods never return mid-action.
 */
#include "sim/SimScheduler.h"

#include "platform/Clock.h"

#include <chrono>

namespace nerrow::sim
{

// thread is the last member, so mutex, changed and pending exist before run starts.
SimScheduler::SimScheduler() : thread([this] { run(); }) {}

SimScheduler::~SimScheduler()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
    }
    changed.notify_all();
    thread.join();
}

void SimScheduler::schedule(double delayMs, std::function<void()> action)
{
    // A negative delay becomes 0, so the action is due at once.
    const auto due = nerrow::clock().nowMs() + (delayMs > 0 ? delayMs : 0.0);
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending.emplace(std::make_pair(due, sequence++), std::move(action));
    }
    changed.notify_all();
}

bool SimScheduler::nextDueTime(double& time)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (pending.empty())
        return false;
    time = pending.begin()->first.first;
    return true;
}

void SimScheduler::waitUntilDoneUpTo(double time)
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.notify_all();
    // The notify wakes run to recheck a clock that may have moved. With actions due at 10 and 20,
    // waiting up to 15 returns once the first has finished.
    changed.wait(lock, [&]
                 { return !running && (pending.empty() || pending.begin()->first.first > time); });
}

void SimScheduler::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return !running && pending.empty(); });
}

void SimScheduler::run()
{
    std::unique_lock<std::mutex> lock(mutex);

    while (!quitting)
    {
        if (pending.empty())
        {
            changed.wait(lock);
            continue;
        }

        const auto due = pending.begin()->first.first;
        const auto now = nerrow::clock().nowMs();
        if (due > now)
        {
            // A virtual clock wakes us when it moves; real time needs the timed wait.
            const auto wait = std::min(due - now, 50.0);
            changed.wait_for(lock, std::chrono::microseconds((long long) (wait * 1000.0)));
            continue;
        }

        auto action = std::move(pending.begin()->second);
        pending.erase(pending.begin());
        running = true;
        // The lock is released while the action runs, so the action may schedule further actions.
        lock.unlock();
        action();
        lock.lock();
        running = false;
        changed.notify_all();
    }
}

} // namespace nerrow::sim
