/*
 * Starts a program with posix_spawn and tracks its pid so that it can be signalled, waited for and
 * reaped. It can also capture the program's standard output through a close-on-exec pipe. On any
 * failure the constructor leaves pid at -1, which started() reports. readOutput drains the pipe in
 * pieces bounded by a byte limit, and waitForExit polls waitpid until a deadline. The destructor
 * kills and reaps a child that has not been reaped, then closes the read end.
 */
#include "platform/ChildCommand.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed to the child when options.environment is empty, and copied by currentEnvironment.
extern char** environ;

namespace nerrow
{

namespace
{

// Null-terminated pointers to the strings, for the spawn call.
std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& string : strings)
        pointers.push_back(string.data());
    // The trailing null ends the list as exec expects; the pointers stay valid only while the
    // strings are left unchanged.
    pointers.push_back(nullptr);
    return pointers;
}

// For poll: -1 waits without end.
int millisecondsUntil(ChildCommand::Deadline deadline)
{
    if (deadline == ChildCommand::Deadline::max())
        return -1;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline gives 0, so poll only looks.
    return (int) std::clamp<long long>(left.count(), 0, INT_MAX);
}

} // namespace

ChildCommand::ChildCommand(const juce::StringArray& arguments, const ChildOptions& options)
    : detached(options.detached)
{
    // An empty argument list leaves pid at -1, so started() is false.
    if (arguments.isEmpty())
        return;
    std::vector<std::string> argumentStrings;
    for (const auto& argument : arguments)
        argumentStrings.push_back(argument.toStdString());
    // This is a local copy, because pointersTo needs mutable strings; envp points into it and must
    // not outlive it.
    auto environment = options.environment;
    const auto argv = pointersTo(argumentStrings);
    const auto envp = pointersTo(environment);

    // When output is not captured these stay -1, so the dup2 and close below are skipped.
    int fds[2] = {-1, -1};
    if (options.captureOutput && pipe2(fds, O_CLOEXEC) != 0)
        return;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in this order in the child: input, then output, then error.
    if (detached)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (fds[1] >= 0)
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (detached)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    // The child starts with no signal blocked, whatever mask the spawning thread has.
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 means a new group led by the child; it applies only when POSIX_SPAWN_SETPGROUP is
    // set.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              (detached ? POSIX_SPAWN_SETPGROUP : 0));

    // argv[0] is used as the path itself; posix_spawn does no PATH search.
    const int spawnError = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(),
                                       environment.empty() ? environ : envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that read reports the end once the child side closes its
    // output.
    if (fds[1] >= 0)
        close(fds[1]);
    if (spawnError != 0)
    {
        // Reset so that started() reports the failure, whatever posix_spawn left in pid.
        pid = -1;
        if (fds[0] >= 0)
            close(fds[0]);
        return;
    }
    outputFd = fds[0];
}

ChildCommand::~ChildCommand()
{
    if (started() && !reaped)
    {
        sendSignal(SIGKILL);
        // Retried after EINTR so that the killed child is reaped.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
        {
        }
    }
    if (outputFd >= 0)
        close(outputFd);
}

ChildCommand::Read ChildCommand::readOutput(std::string& text, Deadline deadline, size_t limit)
{
    if (outputFd < 0)
        return Read::ended;
    char buffer[4096];
    for (;;)
    {
        if (text.size() >= limit)
            return Read::full;
        pollfd request{outputFd, POLLIN, 0};
        const int ready = poll(&request, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll error other than EINTR is also reported as timedOut.
        if (ready <= 0)
            return Read::timedOut;

        // Reads no more than the room left: with limit 5000 and 4500 bytes held, at most 500.
        const auto count = read(outputFd, buffer, std::min(sizeof(buffer), limit - text.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return Read::ended;
        text.append(buffer, (size_t) count);
        return Read::some;
    }
}

bool ChildCommand::waitForExit(Deadline deadline)
{
    if (!started())
        return false;
    while (!reaped)
    {
        int waitStatus = -1;
        const auto result = waitpid(pid, &waitStatus, WNOHANG);
        // An error other than EINTR, such as the child having been reaped elsewhere, ends the wait
        // with status -1, because waitStatus is left unchanged.
        if (result == pid || (result < 0 && errno != EINTR))
        {
            reaped = true;
            status = waitStatus;
        }
        else if (result == 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
        else if (result == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void ChildCommand::sendSignal(int signalNumber)
{
    if (started() && !reaped)
        kill(detached ? -pid : pid, signalNumber);
}

juce::File findOnPath(const juce::String& name, const juce::String& searchPath)
{
    for (const auto& folder : juce::StringArray::fromTokens(searchPath, ":", {}))
    {
        // Relative and empty entries are skipped, so the current folder is never searched.
        if (!juce::File::isAbsolutePath(folder))
            continue;
        const auto candidate = juce::File(folder).getChildFile(name);
        if (candidate.existsAsFile() && access(candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> environment;
    for (auto** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    return environment;
}

} // namespace nerrow
