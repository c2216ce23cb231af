#pragma once

#include "tests/support/TempFolder.h"

#include <juce_core/juce_core.h>

namespace nerrow::test
{

// A copy of the fake boot-loader tool in a folder of its own, so that tests running at the same
// time do not share one; the test chooses its output and effect.
class FakeUpgradeTool
{
public:
    FakeUpgradeTool();

    juce::File getFile() const { return tool; }

    void setOutput(const juce::String& text);
    // The tool creates getResetMarker() when it runs.
    void setResets(bool resets);
    void setHangs(bool hangs);

    bool hasRun() const;
    // The arguments of the last run, program name excluded.
    juce::StringArray getArguments() const;
    juce::File getResetMarker() const;
    // The process the hanging tool left behind; 0 when none.
    int getChildProcessId() const;
    // Whether that process still runs, after giving it a second to go; a zombie waiting to be
    // reaped does not count.
    bool isChildRunning() const;

private:
    void setFlag(const char* name, bool on);

    TempFolder folder;
    juce::File tool;
};

} // namespace nerrow::test
