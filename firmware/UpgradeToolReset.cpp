/*
 * Builds the boot-loader tool's reset command line and runs it under a time limit, reading success
 * from the tool's output.
 */
#include "firmware/UpgradeToolReset.h"
#include "interp/SharedObjects.h"

#include "firmware/WizardState.h"
#include "platform/UpgradeTool.h"

namespace quorvale
{

// Process-wide, so it can be changed before a run; 30000 ms by default.
int upgradeToolTimeLimitMs = 30000;

namespace
{

// The tool's wait in milliseconds.
constexpr int toolTimeout = 100;

} // namespace

juce::StringArray makeUpgradeToolResetCommand(const juce::String& toolPath)
{
    return {nerrow::resolveUpgradeToolPath(toolPath).getFullPathName(),
            "-u",
            "-t",
            juce::String(toolTimeout),
            "--",
            "reset"};
}

bool resetThroughUpgradeTool()
{
    const auto output = nerrow::runCommandCaptureOutput(
        makeUpgradeToolResetCommand(upgradeToolPath), upgradeToolTimeLimitMs);
    return !output.timedOut && !juce::String(output.text).contains("Error");
}

} // namespace quorvale
