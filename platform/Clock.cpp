/*
 * Resolves the process-wide clock: the one a ScopedClock installed, else a RealClock built on
 * first use. Each ScopedClock restores the previous clock, so scopes must end in reverse order.
 */
#include "platform/Clock.h"

#include "platform/RealClock.h"

#include <atomic>

namespace nerrow
{

namespace
{

std::atomic<Clock*> installedClock{nullptr};

Clock& realClock()
{
    static RealClock clock;
    return clock;
}

} // namespace

Clock& clock()
{
    if (auto* installed = installedClock.load())
        return *installed;
    return realClock();
}

ScopedClock::ScopedClock(Clock& newClock) : previous(installedClock.exchange(&newClock)) {}

ScopedClock::~ScopedClock()
{
    installedClock.store(previous);
}

} // namespace nerrow
