/*
 * Tests three helpers for running the upgrade tool. resolveUpgradeToolPath maps a configured path
 * to a file beside the executable, upgradeToolExists accepts only a file, and
 * runCommandCaptureOutput runs a program directly and captures its standard output under a time
 * limit. The CommandOutput result reports whether the program started, whether it timed out and
 * the text read. FakeUpgradeTool is a program whose arguments, output and hanging can be set and
 * inspected.
 */
#include "platform/UpgradeTool.h"
#include "tests/support/FakeUpgradeTool.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

juce::File executableFolder()
{
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
}

nerrow::CommandOutput runShell(const juce::String& script, int timeLimitMs = 10000)
{
    // Goes through /bin/sh -c so that cases can be written as scripts. runCommandCaptureOutput
    // itself uses no shell.
    return nerrow::runCommandCaptureOutput({"/bin/sh", "-c", script}, timeLimitMs);
}

} // namespace

TEST(UpgradeTool, RelativePathsResolveAgainstTheExecutablesFolderNotTheWorkingDirectory)
{
    const auto expected =
        executableFolder().getChildFile("resources/Assets/tools/win/blhost").getFullPathName();

    // An empty path gives the default blhost location. Backslashes and a .exe suffix in any case
    // map to the same file, for example blhost.EXE becomes blhost.
    EXPECT_EQ(nerrow::resolveUpgradeToolPath({}).getFullPathName(), expected);
    EXPECT_EQ(nerrow::resolveUpgradeToolPath("resources\\Assets\\tools\\win\\blhost.exe")
                  .getFullPathName(),
              expected);
    EXPECT_EQ(
        nerrow::resolveUpgradeToolPath("resources/Assets/tools/win/blhost.EXE").getFullPathName(),
        expected);

    nerrow::test::TempFolder folder;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // With the working directory moved elsewhere, a relative name must still resolve beside the
    // executable. The old directory is restored afterwards.
    folder.getFolder().setAsCurrentWorkingDirectory();
    EXPECT_EQ(nerrow::resolveUpgradeToolPath("tool").getFullPathName(),
              executableFolder().getChildFile("tool").getFullPathName());
    previous.setAsCurrentWorkingDirectory();

    // An absolute path is kept as it stands.
    EXPECT_EQ(nerrow::resolveUpgradeToolPath(folder.getChildFile("x").getFullPathName()),
              folder.getChildFile("x"));
}

TEST(UpgradeTool, ExistsOnlyForAFile)
{
    nerrow::test::FakeUpgradeTool tool;
    EXPECT_TRUE(nerrow::upgradeToolExists(tool.getFile().getFullPathName()));
    EXPECT_FALSE(
        nerrow::upgradeToolExists(tool.getFile().getSiblingFile("none").getFullPathName()));
    // A directory does not count, even though it exists.
    EXPECT_FALSE(nerrow::upgradeToolExists(tool.getFile().getParentDirectory().getFullPathName()));
}

TEST(UpgradeTool, CapturesStandardOutputLessOneTrailingLineFeed)
{
    // Only one trailing line feed goes, so done\n\n becomes done\n. Standard error is not
    // captured.
    const std::pair<const char*, const char*> cases[] = {
        {"printf 'done'", "done"},
        {"printf 'done\\n'", "done"},
        {"printf 'done\\n\\n'", "done\n"},
        {"printf 'a\\nb\\n'", "a\nb"},
        {"true", ""},
        {"echo out; echo Error >&2", "out"},
    };
    for (const auto& [script, expected] : cases)
    {
        const auto output = runShell(script);
        EXPECT_TRUE(output.started) << script;
        EXPECT_FALSE(output.timedOut) << script;
        EXPECT_EQ(output.text, expected) << script;
    }
}

TEST(UpgradeTool, ReadsOutputLargerThanThePipeHolds)
{
    // 300000 bytes is more than a typical pipe buffer holds, so the output must be drained while
    // the child runs for the child to finish.
    const auto output = runShell("head -c 300000 /dev/zero | tr '\\0' 'x'");
    EXPECT_FALSE(output.timedOut);
    EXPECT_EQ(output.text.size(), 300000u);
}

TEST(UpgradeTool, PassesArgumentsAsTheyStandWithoutAShell)
{
    nerrow::test::FakeUpgradeTool tool;
    nerrow::test::TempFolder folder;
    const auto marker = folder.getChildFile("made-by-shell");
    // Spaces, a command substitution, a glob and -- must reach the tool unchanged. The marker file
    // would only appear if a shell ran the substitution.
    const juce::StringArray arguments{tool.getFile().getFullPathName(),
                                      "-u",
                                      "two words",
                                      "$(touch " + marker.getFullPathName() + ")",
                                      "*",
                                      "--"};

    const auto output = nerrow::runCommandCaptureOutput(arguments, 10000);

    EXPECT_TRUE(output.started);
    juce::StringArray expected(arguments);
    expected.remove(0);
    EXPECT_EQ(tool.getArguments(), expected);
    EXPECT_FALSE(marker.exists());
}

TEST(UpgradeTool, AProgramThatCannotStartGivesAnEmptyOutput)
{
    nerrow::test::TempFolder folder;
    const auto notExecutable = folder.getChildFile("plain");
    notExecutable.replaceWithText("echo hello\n");

    // A missing path, a file without execute permission and a bare name with no path all fail to
    // start, and so does an empty argument list.
    for (const auto& program : {folder.getChildFile("missing").getFullPathName(),
                                notExecutable.getFullPathName(), juce::String("sh")})
    {
        const auto output = nerrow::runCommandCaptureOutput({program}, 10000);
        EXPECT_FALSE(output.started) << program;
        EXPECT_EQ(output.text, "") << program;
    }
    EXPECT_FALSE(nerrow::runCommandCaptureOutput({}, 10000).started);
}

TEST(UpgradeTool, AHangingToolIsEndedAtTheLimitWithWhatItStarted)
{
    nerrow::test::FakeUpgradeTool tool;
    tool.setOutput("partial");
    tool.setHangs(true);

    // The fake prints partial and then hangs. After the 2 s limit, the text read so far is kept,
    // and the child process the fake started must have been ended too.
    const auto output = nerrow::runCommandCaptureOutput({tool.getFile().getFullPathName()}, 2000);

    EXPECT_TRUE(output.started);
    EXPECT_TRUE(output.timedOut);
    EXPECT_EQ(output.text, "partial");
    EXPECT_GT(tool.getChildProcessId(), 0);
    EXPECT_FALSE(tool.isChildRunning()) << "what the tool started is ended with it";
}

TEST(UpgradeTool, AToolThatClosesItsOutputButKeepsRunningIsEndedAtTheLimit)
{
    // Closing standard output gives end of file on the pipe while the process lives on, so the
    // time limit, not end of file, has to end the wait.
    const auto output = runShell("echo early; exec >&-; sleep 3600", 2000);
    EXPECT_TRUE(output.timedOut);
    EXPECT_EQ(output.text, "early");
}
