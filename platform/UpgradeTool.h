#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The boot-loader command-line tool, an outside program shipped beside ours. It is found relative
// to our executable's folder, never the working directory, and started without a shell.
namespace nerrow
{

// The tool's path as the wizard names it, in Windows form.
extern const char* const defaultUpgradeToolPath;

// The file a tool path names: an empty path means the default; a relative one, in Windows form
// or ours, is taken under the folder of the running executable, with this platform's separator
// and executable name.
juce::File resolveUpgradeToolPath(const juce::String& path);

// Whether the tool that path names exists as a file.
bool upgradeToolExists(const juce::String& path);

struct CommandOutput
{
    // Standard output, less one trailing line feed; empty when the program could not start.
    std::string text;
    bool started = false;
    // The program was still running at the time limit and has been ended, with everything it
    // started.
    bool timedOut = false;
};

// Runs arguments[0] with the other arguments (no shell, no path search), reads its standard
// output until it ends, and waits for it to exit, for at most timeLimitMs of real time.
// Standard input and error are the null device.
CommandOutput runCommandCaptureOutput(const juce::StringArray& arguments, int timeLimitMs);

} // namespace nerrow
