#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace nerrow::test
{

// A child process started directly (no shell) with extra environment variables, its output
// going to the test's own. Destroying it ends what still runs (SIGTERM, then SIGKILL).
class SpawnedProcess
{
public:
    // standardOutput: a descriptor the child writes its standard output to; -1 keeps the test's.
    SpawnedProcess(const juce::StringArray& arguments, const juce::StringPairArray& environment,
                   int standardOutput = -1);
    ~SpawnedProcess();

    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    bool started() const { return pid > 0; }
    pid_t getPid() const { return pid; }

    // Waits up to timeoutMs; true when the process has ended, with its exit code (128 + the
    // signal number for a process a signal ended).
    bool waitForExit(int timeoutMs, int& exitCode);
    // The same within the scaled bound for a program to start or end.
    bool waitForExit(int& exitCode);
    bool isRunning();

    void sendSignal(int signalNumber);

private:
    pid_t pid = -1;
    bool reaped = false;
    int status = 0;
};

} // namespace nerrow::test
