#pragma once

namespace nerrow
{

// Every pause and every wait of the program goes through the process-wide clock, so that tests
// can run on virtual time.
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds on a monotonic scale; only differences mean anything.
    virtual double nowMs() = 0;

    // Blocks the calling thread.
    virtual void sleep(int milliseconds) = 0;

    // Runs the message loop for the given time (or sleeps when the caller cannot run it).
    virtual void runMessageLoop(int milliseconds) = 0;
};

// The process-wide clock: real time unless replaced.
Clock& clock();

// Replaces the process-wide clock for the lifetime of the object. The caller keeps ownership.
class ScopedClock
{
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();

    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous;
};

} // namespace nerrow
