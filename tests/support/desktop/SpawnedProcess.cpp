#include "tests/support/desktop/SpawnedProcess.h"
#include "tests/support/Waiting.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace nerrow::test
{

namespace
{

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

SpawnedProcess::SpawnedProcess(const juce::StringArray& arguments,
                               const juce::StringPairArray& environment, int standardOutput)
{
    std::vector<std::string> argumentStorage;
    for (const auto& argument : arguments)
        argumentStorage.push_back(argument.toStdString());

    std::vector<std::string> environmentStorage;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const juce::String text(*entry);
        if (!environment.containsKey(text.upToFirstOccurrenceOf("=", false, false)))
            environmentStorage.emplace_back(*entry);
    }
    for (const auto& key : environment.getAllKeys())
        environmentStorage.push_back((key + "=" + environment[key]).toStdString());

    std::vector<char*> argv;
    for (auto& argument : argumentStorage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environmentStorage)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (standardOutput >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, standardOutput, STDOUT_FILENO);
    if (argv.size() < 2 ||
        ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    ::posix_spawn_file_actions_destroy(&actions);
}

SpawnedProcess::~SpawnedProcess()
{
    // Politely first, so that servers clean up after themselves.
    int exitCode;
    if (pid > 0 && !reaped)
    {
        ::kill(pid, SIGTERM);
        if (!waitForExit(3000, exitCode))
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
}

bool SpawnedProcess::waitForExit(int& exitCode)
{
    return waitForExit(scaledMs(appearTimeoutMs), exitCode);
}

bool SpawnedProcess::waitForExit(int timeoutMs, int& exitCode)
{
    if (pid <= 0)
        return false;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!reaped)
    {
        const auto result = ::waitpid(pid, &status, WNOHANG);
        if (result == pid)
            reaped = true;
        else if (result < 0 || juce::Time::getMillisecondCounterHiRes() >= deadline)
            return false;
        else
            juce::Thread::sleep(5);
    }
    exitCode = exitCodeOf(status);
    return true;
}

bool SpawnedProcess::isRunning()
{
    int exitCode;
    return pid > 0 && !waitForExit(0, exitCode);
}

void SpawnedProcess::sendSignal(int signalNumber)
{
    if (pid > 0 && !reaped)
        ::kill(pid, signalNumber);
}

} // namespace nerrow::test
