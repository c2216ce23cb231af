#pragma once

#include "platform/Clock.h"

namespace nerrow
{

class RealClock : public Clock
{
public:
    double nowMs() override;
    void sleep(int milliseconds) override;

    // Once JUCE's quit message is out, messages wait for the main loop and the rest of the wait
    // is slept, so a wait never ends early.
    void runMessageLoop(int milliseconds) override;

private:
    void sleepUntil(double endMs);
};

} // namespace nerrow
