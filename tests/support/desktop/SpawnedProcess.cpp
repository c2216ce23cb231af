/*
 * Starts a test's child programs through nerrow::ChildCommand. A bare program name is looked up on
 * PATH, and extra environment variables replace the test's own. Wait statuses become shell-style
 * exit codes. Destruction sends SIGTERM and waits up to three seconds.
 */
#include "tests/support/desktop/SpawnedProcess.h"
#include "tests/support/Waiting.h"

#include <csignal>
#include <sys/wait.h>

namespace nerrow::test
{

namespace
{

juce::StringArray withProgramFound(juce::StringArray arguments)
{
    // A name with a slash is a path and is kept as given: "xdotool" becomes its full path, while
    // "./tool" stays.
    if (!arguments.isEmpty() && !arguments[0].containsChar('/'))
        arguments.set(0, findProgram(arguments[0]).getFullPathName());
    return arguments;
}

std::vector<std::string> ourEnvironmentWith(const juce::StringPairArray& more)
{
    std::vector<std::string> environment;
    // Entries whose key is also given are dropped, so each key appears once, e.g. the test's
    // DISPLAY=:0 gives way to a given DISPLAY=:5.
    for (const auto& entry : nerrow::currentEnvironment())
        if (!more.containsKey(juce::String(entry).upToFirstOccurrenceOf("=", false, false)))
            environment.push_back(entry);
    for (const auto& key : more.getAllKeys())
        environment.push_back((key + "=" + more[key]).toStdString());
    return environment;
}

int exitCodeOf(int status)
{
    // A process ended by SIGTERM (15) gives 143; a status that is neither an exit nor a signal
    // gives -1.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

juce::File findProgram(const juce::String& name)
{
    // With no PATH in the test's environment, /usr/bin:/bin is searched.
    return nerrow::findOnPath(name,
                              juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin"));
}

SpawnedProcess::SpawnedProcess(const juce::StringArray& arguments,
                               const juce::StringPairArray& environment, bool captureOutput)
    : ChildCommand(withProgramFound(arguments),
                   {ourEnvironmentWith(environment), captureOutput, false})
{
}

SpawnedProcess::~SpawnedProcess()
{
    // Politely first, so that servers clean up after themselves; the rest is SIGKILL's.
    sendSignal(SIGTERM);
    int exitCode;
    // The result and the code are not used; the wait only gives the process time to end on
    // SIGTERM.
    waitForExit(3000, exitCode);
}

bool SpawnedProcess::waitForExit(int& exitCode)
{
    return waitForExit(scaledMs(appearTimeoutMs), exitCode);
}

bool SpawnedProcess::waitForExit(int timeoutMs, int& exitCode)
{
    if (!ChildCommand::waitForExit(std::chrono::steady_clock::now() +
                                   std::chrono::milliseconds(timeoutMs)))
        return false;
    exitCode = exitCodeOf(exitStatus());
    return true;
}

bool SpawnedProcess::isRunning()
{
    // A process that never started counts as not running.
    return started() && !ChildCommand::waitForExit(Deadline());
}

} // namespace nerrow::test
