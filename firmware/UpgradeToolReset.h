#pragma once

#include <juce_core/juce_core.h>

// Waking the boot-loader product with the boot-loader tool.
namespace quorvale
{

// How long the tool may run before it is ended and its run counts as failed.
extern int upgradeToolTimeLimitMs;

// The tool's command line: its path, then "-u", "-t", "100", "--", "reset".
juce::StringArray makeUpgradeToolResetCommand(const juce::String& toolPath);

// Runs the tool at upgradeToolPath to reset the device. False when its output holds "Error"
// (letter case as written) or it ran past its time limit; any other output, none included, is a
// success.
bool resetThroughUpgradeTool();

} // namespace quorvale
