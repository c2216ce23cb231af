/*
 * Finds the boot-loader tool from a path given in Windows form, and runs a command while capturing
 * its standard output under a time limit. Resolving turns backslashes into slashes, drops an .exe
 * ending and places relative names under the running executable's folder. A run reads output until
 * reading stops, then waits for the exit, both against one deadline.
 */
#include "platform/UpgradeTool.h"

#include "platform/ChildCommand.h"

#include <chrono>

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

CommandOutput runCommandCaptureOutput(const juce::StringArray& arguments, int timeLimitMs)
{
    CommandOutput output;
    // Ended, with everything it started, when it has not ended by the limit.
    ChildCommand command(arguments);
    if (!command.started())
        return output;
    output.started = true;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    auto read = ChildCommand::Read::some;
    while (read == ChildCommand::Read::some)
        read = command.readOutput(output.text, deadline);
    // The exit wait runs only once reading has ended; any other read result counts as timed out.
    output.timedOut = read != ChildCommand::Read::ended || !command.waitForExit(deadline);

    if (!output.text.empty() && output.text.back() == '\n')
        output.text.pop_back();
    return output;
}

} // namespace nerrow
