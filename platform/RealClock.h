#pragma once

#include "platform/Clock.h"

namespace nerrow
{

class RealClock : public Clock
{
public:
    double nowMs() override;
    void sleep(int milliseconds) override;

    // Once JUCE's quit flag is set its dispatch loop returns at once; the rest of the wait is
    // then slept, so a wait never ends early.
    void runMessageLoop(int milliseconds) override;
};

} // namespace nerrow
