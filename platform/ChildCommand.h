#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace nerrow
{

// How a ChildCommand starts its program.
struct ChildOptions
{
    // "NAME=value" entries; empty means ours.
    std::vector<std::string> environment;
    // Its standard output goes to a pipe that readOutput reads; else it is ours.
    bool captureOutput = true;
    // In a process group of its own, so that ending it ends everything it started, with
    // standard input and error on the null device; else in ours, with our input and error.
    bool detached = true;
};

// A program started as a child process: directly, without a shell, from an argument list whose
// first item is its path (no path search), with no signal blocked and SIGPIPE at its default.
// It gets no descriptor of ours but those named here (ours are all close-on-exec). Destroying
// this ends the child, if it has not ended, with SIGKILL (as sendSignal sends) and reaps it.
class ChildCommand
{
public:
    // Real time: children are real processes, whatever clock the program runs on. A deadline
    // that has passed, such as Deadline(), only looks; Deadline::max() waits without end.
    using Deadline = std::chrono::steady_clock::time_point;

    explicit ChildCommand(const juce::StringArray& arguments, const ChildOptions& options = {});
    ~ChildCommand();

    ChildCommand(const ChildCommand&) = delete;
    ChildCommand& operator=(const ChildCommand&) = delete;

    // False when the program could not be started.
    bool started() const { return pid > 0; }
    pid_t getPid() const { return pid; }

    enum class Read
    {
        some,
        ended,
        timedOut,
        full
    };

    // Waits until the deadline for output and appends one piece of it, never letting text grow
    // past limit bytes: some, or ended once the output has ended (or is not captured), timedOut
    // when none came, full when text holds limit bytes.
    Read readOutput(std::string& text, Deadline deadline = Deadline::max(),
                    size_t limit = std::string::npos);

    // True once the child has ended and been reaped, waiting for that until the deadline.
    bool waitForExit(Deadline deadline);
    // Its wait status once ended (-1, neither exited nor signalled, when another reaped it).
    int exitStatus() const { return status; }

    // To the child, or to its process group when it has one of its own; not once it is reaped.
    void sendSignal(int signalNumber);

private:
    const bool detached;
    pid_t pid = -1;
    int outputFd = -1;
    bool reaped = false;
    int status = -1;
};

// The executable file of that name in the first absolute folder of searchPath (folders
// separated by colons) that holds one; an empty file when none does.
juce::File findOnPath(const juce::String& name, const juce::String& searchPath);

// Our environment, as "NAME=value" entries.
std::vector<std::string> currentEnvironment();

} // namespace nerrow
