#include "platform/ChildCommand.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace nerrow
{

namespace
{

class SpawnSettings
{
public:
    SpawnSettings(int outputFd)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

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

// Null-terminated C strings for the spawn call, alive as long as this is.
class CStringList
{
public:
    explicit CStringList(std::vector<std::string> strings) : storage(std::move(strings))
    {
        for (auto& string : storage)
            pointers.push_back(string.data());
        pointers.push_back(nullptr);
    }

    char** get() { return pointers.data(); }

private:
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

} // namespace

bool startChildCommand(const juce::StringArray& arguments,
                       const std::vector<std::string>& environment, ChildCommand& started)
{
    if (arguments.isEmpty())
        return false;

    std::vector<std::string> argumentStrings;
    for (const auto& argument : arguments)
        argumentStrings.push_back(argument.toStdString());
    CStringList argv(std::move(argumentStrings));
    CStringList envp(environment);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;

    pid_t pid = 0;
    int spawnError = 0;
    {
        SpawnSettings settings(fds[1]);
        spawnError = posix_spawn(&pid, argv.get()[0], &settings.actions, &settings.attributes,
                                 argv.get(), environment.empty() ? environ : envp.get());
    }
    close(fds[1]);
    if (spawnError != 0)
    {
        close(fds[0]);
        return false;
    }
    started = {pid, fds[0]};
    return true;
}

void endChildCommand(const ChildCommand& command)
{
    kill(-command.pid, SIGKILL);
    while (waitpid(command.pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

} // namespace nerrow
