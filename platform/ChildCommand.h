#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <sys/types.h>
#include <vector>

namespace nerrow
{

// A program started by startChildCommand: its process id, which is also its process group's,
// and the read end of its standard output (close-on-exec).
struct ChildCommand
{
    pid_t pid = -1;
    int outputFd = -1;
};

// Starts arguments[0] with the other arguments: no shell, no path search, in a process group of
// its own (so that ending it can end everything it started), standard input and error on the
// null device, default signal handling. environment holds "NAME=value" entries; empty means
// ours. False when the program could not be started.
bool startChildCommand(const juce::StringArray& arguments,
                       const std::vector<std::string>& environment, ChildCommand& started);

// Ends the program and everything in its process group, and reaps it.
void endChildCommand(const ChildCommand& command);

} // namespace nerrow
