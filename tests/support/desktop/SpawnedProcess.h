#pragma once

#include "platform/ChildCommand.h"

#include <juce_core/juce_core.h>

namespace nerrow::test
{

// The program of that name on the test's PATH; an empty file when there is none.
juce::File findProgram(const juce::String& name);

// A program of the test's, found on PATH when named without a folder, with extra environment
// variables, in the test's process group, writing its errors to the test's own. Destroying it
// ends what still runs (SIGTERM, then SIGKILL).
class SpawnedProcess : public nerrow::ChildCommand
{
public:
    // captureOutput: its standard output goes to a pipe that readOutput reads; else it is the
    // test's own.
    SpawnedProcess(const juce::StringArray& arguments, const juce::StringPairArray& environment,
                   bool captureOutput = false);
    ~SpawnedProcess();

    // Waits up to timeoutMs; true when the process has ended, with its exit code (128 + the
    // signal number for a process a signal ended).
    bool waitForExit(int timeoutMs, int& exitCode);
    // The same within the scaled bound for a program to start or end.
    bool waitForExit(int& exitCode);
    bool isRunning();
};

} // namespace nerrow::test
