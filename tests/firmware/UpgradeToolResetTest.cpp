/*
 * Tests resetting a device through an external upgrade tool. A fake tool stands at the configured
 * path, records its arguments, prints preset output and can be made to hang. Success depends on
 * the printed text and on a time limit.
 */
#include "firmware/UpgradeToolReset.h"
#include "firmware/WizardState.h"
#include "tests/support/FakeUpgradeTool.h"

#include <gtest/gtest.h>

namespace
{

class UpgradeToolResetTest : public ::testing::Test
{
protected:
    // The tool path is shared state, so each test points it at its own fake tool before running.
    UpgradeToolResetTest() { quorvale::upgradeToolPath = tool.getFile().getFullPathName(); }

    nerrow::test::FakeUpgradeTool tool;
};

} // namespace

TEST_F(UpgradeToolResetTest, StartsTheToolWithTheResetArguments)
{
    EXPECT_TRUE(quorvale::resetThroughUpgradeTool());
    EXPECT_EQ(tool.getArguments(), juce::StringArray({"-u", "-t", "100", "--", "reset"}));
}

TEST_F(UpgradeToolResetTest, OnlyAnOutputHoldingErrorAsWrittenFails)
{
    // Only output holding "Error" with that exact capital fails. Empty, lower-case and all-caps
    // outputs pass.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"Reset done.\n", true},
        {"error: no device\n", true},
        {"ERROR\n", true},
        {"Error: cannot open USB HID device (vid=0x15a2, pid=0x0073).\n", false},
        {"line one\nsecond Error line\n", false},
    };
    for (const auto& [output, succeeds] : cases)
    {
        tool.setOutput(output);
        EXPECT_EQ(quorvale::resetThroughUpgradeTool(), succeeds) << output;
    }
}

TEST_F(UpgradeToolResetTest, AToolPastItsTimeLimitFailsWhateverItPrinted)
{
    tool.setOutput("Reset done.\n");
    tool.setHangs(true);
    // The limit is lowered so that a hanging tool fails after 1000 ms, even though its output
    // would count as success.
    quorvale::upgradeToolTimeLimitMs = 1000;

    EXPECT_FALSE(quorvale::resetThroughUpgradeTool());
}

TEST_F(UpgradeToolResetTest, ARelativeToolPathIsTakenFromTheExecutablesFolder)
{
    // A relative Windows-style path is resolved beside the executable, with forward slashes and
    // without the .exe suffix.
    const auto command = quorvale::makeUpgradeToolResetCommand("resources\\tool.exe");
    EXPECT_EQ(command[0], juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                              .getSiblingFile("resources/tool")
                              .getFullPathName());
}
