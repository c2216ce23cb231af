#include "platform/UpgradeTool.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nerrow
{

const char* const defaultUpgradeToolPath = "resources\\Assets\\tools\\win\\blhost.exe";

juce::File resolveUpgradeToolPath(const juce::String& path)
{
    auto name = path.isEmpty() ? juce::String(defaultUpgradeToolPath) : path;
    name = name.replaceCharacter('\\', '/');
    if (name.endsWithIgnoreCase(".exe"))
        name = name.dropLastCharacters(4);
    if (juce::File::isAbsolutePath(name))
        return juce::File(name);
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile)
        .getParentDirectory()
        .getChildFile(name);
}

bool upgradeToolExists(const juce::String& path)
{
    return resolveUpgradeToolPath(path).existsAsFile();
}

namespace
{

using SteadyClock = std::chrono::steady_clock;

int millisecondsUntil(SteadyClock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() > 0 ? (int) left.count() : 0;
}

// The tool is a real process, so its limit is counted in real time, not on the program's clock.
bool readUntilEnd(int fd, std::string& text, SteadyClock::time_point deadline)
{
    char buffer[5120];
    for (;;)
    {
        pollfd request{fd, POLLIN, 0};
        const int ready = poll(&request, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;

        const auto count = read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return true;
        text.append(buffer, (size_t) count);
    }
}

bool waitForExit(pid_t pid, SteadyClock::time_point deadline)
{
    for (;;)
    {
        const auto result = waitpid(pid, nullptr, WNOHANG);
        if (result == pid || (result < 0 && errno != EINTR))
            return true;
        if (millisecondsUntil(deadline) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class SpawnSettings
{
public:
    SpawnSettings(int outputFd)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

        // A group of its own, so that ending it at the limit also ends what it started.
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                  POSIX_SPAWN_SETSIGDEF);
    }

    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

CommandOutput runCommandCaptureOutput(const juce::StringArray& arguments, int timeLimitMs)
{
    CommandOutput output;
    if (arguments.isEmpty())
        return output;

    std::vector<std::string> storage;
    for (const auto& argument : arguments)
        storage.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (auto& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return output;

    pid_t pid = 0;
    int spawnError = 0;
    {
        SpawnSettings settings(fds[1]);
        spawnError = posix_spawn(&pid, argv[0], &settings.actions, &settings.attributes,
                                 argv.data(), environ);
    }
    close(fds[1]);
    if (spawnError != 0)
    {
        close(fds[0]);
        return output;
    }
    output.started = true;

    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeLimitMs);
    const bool ended = readUntilEnd(fds[0], output.text, deadline) && waitForExit(pid, deadline);
    close(fds[0]);

    if (!ended)
    {
        output.timedOut = true;
        kill(-pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
        {
        }
    }

    if (!output.text.empty() && output.text.back() == '\n')
        output.text.pop_back();
    return output;
}

} // namespace nerrow
