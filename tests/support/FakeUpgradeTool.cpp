/*
 * Keeps a private, executable copy of a fixture shell script, named blhost, in a temporary folder
 * and exchanges state with it only through plain files beside it. Before a run the test writes the
 * "output" file and creates or deletes the flag files "resets" and "hangs". After the run it reads
 * the "arguments", "reset-done" and "child" files from the same folder.
 */
#include "tests/support/FakeUpgradeTool.h"

#include <csignal>

namespace nerrow::test
{

// folder is declared before tool, so it already exists when tool's path is built from it.
FakeUpgradeTool::FakeUpgradeTool() : tool(folder.getChildFile("blhost"))
{
    juce::File(NERROW_TEST_FIXTURES).getChildFile("fake-upgrade-tool.sh").copyFileTo(tool);
    // Without the execute bit the copied script could not be started as a program.
    tool.setExecutePermission(true);
}

void FakeUpgradeTool::setOutput(const juce::String& text)
{
    folder.getChildFile("output").replaceWithText(text, false, false, nullptr);
}

void FakeUpgradeTool::setResets(bool resets)
{
    setFlag("resets", resets);
}

void FakeUpgradeTool::setHangs(bool hangs)
{
    setFlag("hangs", hangs);
}

bool FakeUpgradeTool::hasRun() const
{
    return folder.getChildFile("arguments").existsAsFile();
}

juce::StringArray FakeUpgradeTool::getArguments() const
{
    juce::StringArray lines;
    folder.getChildFile("arguments").readLines(lines);
    // A file ending in a newline can give a last empty line, which is dropped so that only real
    // arguments remain.
    if (lines.size() > 0 && lines[lines.size() - 1].isEmpty())
        lines.remove(lines.size() - 1);
    return lines;
}

juce::File FakeUpgradeTool::getResetMarker() const
{
    return folder.getChildFile("reset-done");
}

int FakeUpgradeTool::getChildProcessId() const
{
    return folder.getChildFile("child").loadFileAsString().trim().getIntValue();
}

bool FakeUpgradeTool::isChildRunning() const
{
    const int child = getChildProcessId();
    if (child <= 0)
        return false;

    // Signal 0 only checks that the process exists; up to 200 checks, 5 ms apart, give it about a
    // second to end.
    for (int i = 0; i < 200 && kill(child, 0) == 0; ++i)
        juce::Thread::sleep(5);

    // The state letter follows the last ')' in /proc/<pid>/stat, after the command name, which may
    // itself hold spaces or ')'.
    const auto state = juce::File("/proc/" + juce::String(child) + "/stat")
                           .loadFileAsString()
                           .fromLastOccurrenceOf(")", false, false)
                           .trim();
    // A zombie still answers signal 0, so state Z has to be ruled out separately.
    return kill(child, 0) == 0 && !state.startsWith("Z");
}

void FakeUpgradeTool::setFlag(const char* name, bool on)
{
    const auto flag = folder.getChildFile(name);
    if (on)
        flag.create();
    else
        flag.deleteFile();
}

} // namespace nerrow::test
