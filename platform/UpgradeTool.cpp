#include "platform/UpgradeTool.h"

#include "platform/ChildCommand.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

} // namespace

CommandOutput runCommandCaptureOutput(const juce::StringArray& arguments, int timeLimitMs)
{
    CommandOutput output;
    if (arguments.isEmpty())
        return output;

    ChildCommand command;
    if (!startChildCommand(arguments, {}, command))
        return output;
    const auto pid = command.pid;
    output.started = true;

    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeLimitMs);
    const bool ended =
        readUntilEnd(command.outputFd, output.text, deadline) && waitForExit(pid, deadline);
    close(command.outputFd);

    if (!ended)
    {
        output.timedOut = true;
        endChildCommand(command);
    }

    if (!output.text.empty() && output.text.back() == '\n')
        output.text.pop_back();
    return output;
}

} // namespace nerrow
