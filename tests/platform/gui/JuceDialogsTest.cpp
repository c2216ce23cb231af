#include "platform/gui/JuceDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/gui/RecordingDialogs.h"
#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

// The file choosers as the program runs them, with a stand-in for the desktop's dialog on the
// search path that answers one line of a list per run and notes where each run started. The
// refusals and questions go to the recording dialog layer.
namespace
{

using Kind = nerrow::test::ShownDialog::Kind;

class JuceDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto program = tool.getChildFile("zenity");
        ASSERT_TRUE(
            program.replaceWithText("#!/bin/sh\n"
                                    "PATH=/usr/bin:/bin\n"
                                    "dir=$(dirname \"$0\")\n"
                                    "run=$(( $(cat \"$dir/runs\" 2>/dev/null || echo 0) + 1 ))\n"
                                    "echo $run > \"$dir/runs\"\n"
                                    "for argument; do start=$argument; done\n"
                                    "printf '%s\\n' \"${start#--filename=}\" >> \"$dir/starts\"\n"
                                    "answer=$(sed -n \"${run}p\" \"$dir/answers\")\n"
                                    "[ -n \"$answer\" ] || exit 1\n"
                                    "printf '%s\\n' \"$answer\"\n",
                                    false, false, "\n"));
        ASSERT_EQ(chmod(program.getFullPathName().toRawUTF8(), 0755), 0);
        searchPath = juce::SystemStats::getEnvironmentVariable("PATH", {});
        setenv("PATH", tool.getFolder().getFullPathName().toRawUTF8(), 1);

        ASSERT_TRUE(existing.replaceWithText("mapping"));
        ASSERT_TRUE(folder.getChildFile("taken.wrem").replaceWithText("mapping"));
    }

    void TearDown() override { setenv("PATH", searchPath.toRawUTF8(), 1); }

    // The dialog's answers, one per run; a run past the last is cancelled.
    void answer(const juce::StringArray& answers)
    {
        ASSERT_TRUE(tool.getChildFile("answers").replaceWithText(answers.joinIntoString("\n"),
                                                                 false, false, "\n"));
    }

    // Where each run after the first started.
    juce::StringArray laterStarts() const
    {
        auto starts = juce::StringArray::fromLines(tool.getChildFile("starts").loadFileAsString());
        starts.removeEmptyStrings();
        starts.remove(0);
        return starts;
    }

    juce::StringArray shownTitles() const
    {
        juce::StringArray titles;
        for (const auto& shown : dialogs.shown)
            titles.add(shown.title);
        return titles;
    }

    juce::String in(const juce::String& name) const
    {
        return folder.getChildFile(name).getFullPathName();
    }

    nerrow::test::TempFolder tool;
    nerrow::test::TempFolder folder;
    juce::File existing = folder.getChildFile("halvet_pro_ex_3.00.bin");
    juce::String searchPath;
    nerrow::test::RecordingDialogs dialogs;
    nerrow::JuceDialogs chooser;
    nerrow::test::ModalWatchdog watchdog;
};

} // namespace

// A typed name that is no file to open is refused and the dialog asked again where it was left,
// as the desktop's own dialogs stay open on it; the caller sees only a file it can read, or a
// cancel.
TEST_F(JuceDialogsTest, OpeningAsksAgainUntilAReadableFileOrACancel)
{
    answer({in("missing.bin"), folder.getFolder().getFullPathName(), existing.getFullPathName()});
    EXPECT_EQ(chooser.browseForFileToOpen("Choose The Firmware File", {}, "*.bin"), existing);
    EXPECT_EQ(shownTitles(), juce::StringArray({"File Not Found", "Not A File"}));
    EXPECT_EQ(laterStarts(),
              juce::StringArray(in("missing.bin"), folder.getFolder().getFullPathName() + "/"));

    tool.getChildFile("runs").deleteFile();
    dialogs.shown.clear();
    answer({in("missing.bin")});
    EXPECT_EQ(chooser.browseForFileToOpen("Load Mapping", existing, "*.wrem"), juce::File());
    EXPECT_EQ(shownTitles(), juce::StringArray({"File Not Found"}));
}

TEST_F(JuceDialogsTest, SavingAddsThePatternsExtensionAndAsksAboutTheNameItMakes)
{
    struct Case
    {
        const char* name;
        juce::StringArray answers;
        std::deque<bool> overwrite;
        juce::String expected;
        juce::StringArray shown;
        juce::StringArray laterStarts;
    };
    const juce::StringArray question{"File already exists"};
    const Case cases[] = {
        {"new name", {in("fresh")}, {}, in("fresh.wrem"), {}, {}},
        // The dialog itself asked about the name it returned.
        {"name as typed", {in("taken.wrem")}, {}, in("taken.wrem"), {}, {}},
        {"overwrite", {in("taken")}, {true}, in("taken.wrem"), question, {}},
        // Declined: the dialog comes back on that name.
        {"declined",
         {in("taken"), in("other")},
         {false},
         in("other.wrem"),
         question,
         {in("taken.wrem")}},
        {"declined, then cancelled", {in("taken")}, {false}, "", question, {in("taken.wrem")}},
    };
    for (const auto& c : cases)
    {
        tool.getChildFile("runs").deleteFile();
        tool.getChildFile("starts").deleteFile();
        dialogs.shown.clear();
        dialogs.okCancelAnswers = c.overwrite;
        answer(c.answers);

        EXPECT_EQ(chooser.browseForFileToSave("Save Mapping", {}, "*.wrem", true).getFullPathName(),
                  c.expected)
            << c.name;
        EXPECT_EQ(shownTitles(), c.shown) << c.name;
        EXPECT_EQ(laterStarts(), c.laterStarts) << c.name;
    }
}
