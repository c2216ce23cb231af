#include "platform/gui/DesktopFileDialog.h"
#include "tests/support/TempFolder.h"
#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using nerrow::FileRequest;

juce::MemoryBlock bytes(const std::string& text)
{
    return juce::MemoryBlock(text.data(), text.size());
}

const juce::File zenity("/usr/bin/zenity");

juce::String home()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName();
}

} // namespace

TEST(DesktopFileDialog, AnAnswerNamesExactlyThePathItHolds)
{
    struct Case
    {
        std::string output;
        juce::String expected;
    };
    const Case cases[] = {
        {"/tmp/other_device_1.00.bin\n", "/tmp/other_device_1.00.bin"},
        // Spaces at either end belong to the name.
        {"/tmp/ name .bin \n", "/tmp/ name .bin "},
        {"/tmp/caf\xC3\xA9.bin\n", juce::String::fromUTF8("/tmp/caf\xC3\xA9.bin")},
        {"/tmp/\xF0\x9F\x8E\xB9.bin\n", juce::String::fromUTF8("/tmp/\xF0\x9F\x8E\xB9.bin")},
        // Nothing chosen, or a name the program cannot hold: no file.
        {"", ""},
        {"\n", ""},
        {"/tmp/a.bin", ""},
        {"relative.bin\n", ""},
        {"/tmp/x\xC0LE di Mii.bin\n", ""},
        {"/tmp/\xC0\x80.bin\n", ""},
        {"/tmp/\xED\xA0\x80.bin\n", ""},
        {"/tmp/\xF4\x90\x80\x80.bin\n", ""},
        {"/tmp/\xE2\x82.bin\n", ""},
        {"/tmp/\xC3\n", ""},
        {std::string("/tmp/a\0b.bin\n", 13), ""},
        // Exactly one line: whatever follows the first line feed, a warning say, or any other
        // control character makes it no name.
        {"/tmp/a.bin\n(zenity:1): Gtk-WARNING **: no theme\n", ""},
        {"/tmp/a.bin\n/tmp/b.bin\n", ""},
        {"/tmp/a.bin\n\n", ""},
        {"/tmp/a\tb.bin\n", ""},
        {"/tmp/a\rb.bin\n", ""},
        {"/tmp/a\x1B[2Jb.bin\n", ""},
        {"/tmp/a\x7F.bin\n", ""},
        {"/tmp/a\xC2\x85.bin\n", ""},
        {"/tmp/a\xC2\xA0.bin\n", juce::String::fromUTF8("/tmp/a\xC2\xA0.bin")},
        // A canonical path, as the dialog gives it: JUCE would rewrite the others.
        {"/tmp//a.bin\n", ""},
        {"/tmp/./a.bin\n", ""},
        {"/tmp/../a.bin\n", ""},
        {"/../a.bin\n", ""},
        {"/tmp/a.bin/\n", ""},
        {"/tmp/.\n", ""},
        {"/\n", ""},
        {"/tmp/.a/a./..b/.../a.bin\n", "/tmp/.a/a./..b/.../a.bin"},
        // At most 64 KiB, line feed included.
        {"/" + std::string(65534, 'a') + "\n", "/" + juce::String::repeatedString("a", 65534)},
        {"/" + std::string(65535, 'a') + "\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nerrow::parseDesktopFileDialogAnswer(bytes(c.output)).getFullPathName(),
                  c.expected)
            << c.output;
}

// Stand-ins for the dialog program: what they write, and whether they end by themselves.
TEST(DesktopFileDialog, AnAnswerLongerThanAPathEndsTheDialogUnread)
{
    struct Case
    {
        const char* name;
        // The stand-in's shell script after its "#!/bin/sh" line; $0.pid gets its process id.
        std::string script;
        std::optional<juce::String> expected;
    };
    const Case cases[] = {
        {"one line", "printf '/tmp/a.bin\\n'", juce::String("/tmp/a.bin")},
        {"cancelled", "exit 1", juce::String()},
        {"not run", "exit 255", std::nullopt},
        // Ended by a signal: whatever it wrote is no answer.
        {"killed after answering", "printf '/tmp/a.bin\\n'; kill -KILL $$", juce::String()},
        // One byte too many, and the dialog left open: it is ended there, not waited for.
        {"too long, then open",
         "head -c 65536 /dev/zero | tr '\\0' a; printf '\\n'; exec sleep 600", juce::String()},
        // 50 MB: read no further than the limit.
        {"writes without end", "exec yes /tmp/a.bin", juce::String()},
    };
    for (const auto& c : cases)
    {
        nerrow::test::TempFolder folder;
        const auto program = folder.getChildFile("zenity");
        const auto pidFile = folder.getChildFile("zenity.pid");
        ASSERT_TRUE(program.replaceWithText(
            "#!/bin/sh\nPATH=/usr/bin:/bin\necho $$ > \"$0.pid\"\n" + c.script + "\n", false, false,
            "\n"));
        ASSERT_EQ(chmod(program.getFullPathName().toRawUTF8(), 0755), 0);

        const nerrow::test::ModalWatchdog watchdog;
        const auto chosen = nerrow::runDesktopFileDialog(program, {"Load Mapping", {}, "*.wrem"});
        EXPECT_EQ(chosen.has_value(), c.expected.has_value()) << c.name;
        if (chosen && c.expected)
        {
            EXPECT_EQ(chosen->getFullPathName(), *c.expected) << c.name;
        }
        // Nothing of the dialog is left running.
        const auto pid = pidFile.loadFileAsString().trim().getIntValue();
        ASSERT_GT(pid, 0) << c.name;
        EXPECT_NE(kill(pid, 0), 0) << c.name;
    }
}

// While the dialog runs, the program's windows take no input; a click that comes once the
// dialog has ended must reach them. So the program looks at the dialog between every two rounds
// of events: once the dialog has ended, at most the round already under way is handled while
// input is still held back.
TEST(DesktopFileDialog, InputIsHeldBackNoLongerThanTheDialogRuns)
{
    nerrow::test::TempFolder folder;
    const auto program = folder.getChildFile("zenity");
    const auto pidFile = folder.getChildFile("zenity.pid");
    // It ends, as a cancelled dialog, once it has seen the program handle events while it runs.
    const auto handling = folder.getChildFile("zenity.handling");
    ASSERT_TRUE(program.replaceWithText("#!/bin/sh\nPATH=/usr/bin:/bin\necho $$ > \"$0.pid\"\n"
                                        "while [ ! -e \"$0.handling\" ]; do sleep 0.01; done\n"
                                        "exit 1\n",
                                        false, false, "\n"));
    ASSERT_EQ(chmod(program.getFullPathName().toRawUTF8(), 0755), 0);

    // A source of events that always has one waiting, so that every round of events calls it.
    int alwaysReady[2];
    ASSERT_EQ(pipe(alwaysReady), 0);
    ASSERT_EQ(write(alwaysReady[1], "x", 1), 1);
    pid_t dialog = 0;
    int roundsAfterTheEnd = 0;
    juce::LinuxEventLoop::registerFdCallback(
        alwaysReady[0],
        [&](int)
        {
            if (dialog <= 0)
            {
                dialog = pidFile.loadFileAsString().trim().getIntValue();
                if (dialog > 0)
                    handling.create();
                return;
            }
            // Looked at without reaping it, which is the program's to do.
            siginfo_t info{};
            if (waitid(P_PID, (id_t) dialog, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == dialog)
                ++roundsAfterTheEnd;
        });

    const nerrow::test::ModalWatchdog watchdog;
    const auto chosen = nerrow::runDesktopFileDialog(program, {"Load Mapping", {}, "*.wrem"});
    juce::LinuxEventLoop::unregisterFdCallback(alwaysReady[0]);
    close(alwaysReady[0]);
    close(alwaysReady[1]);

    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, juce::File());
    EXPECT_GT(dialog, 0) << "the program handled no event while the dialog ran";
    EXPECT_LE(roundsAfterTheEnd, 1) << "rounds of events handled after the dialog ended";
}

TEST(DesktopFileDialog, TheCommandCarriesTitleFilterModeAndStartAsSingleArguments)
{
    nerrow::test::TempFolder folder;
    const auto chosenBefore = folder.getChildFile("halvet_pro_ex_3.00.bin");
    ASSERT_TRUE(chosenBefore.create());
    const auto gone = juce::File("/nonexistent-folder/-x \"y\" $(z).bin");

    struct Case
    {
        FileRequest request;
        juce::StringArray expected;
    };
    const Case cases[] = {
        {{"Choose The Firmware File", chosenBefore, "*.bin", false, false},
         {"/usr/bin/zenity", "--file-selection", "--title=Choose The Firmware File",
          "--file-filter=*.bin", "--filename=" + chosenBefore.getFullPathName()}},
        {{"Save Mapping", {}, "*.wrem", true, true},
         {"/usr/bin/zenity", "--file-selection", "--title=Save Mapping", "--save",
          "--confirm-overwrite", "--file-filter=*.wrem", "--filename=" + home() + "/"}},
        {{"Load Mapping", folder.getFolder(), "*.wrem;*.xml", false, false},
         {"/usr/bin/zenity", "--file-selection", "--title=Load Mapping",
          "--file-filter=*.wrem *.xml",
          "--filename=" + folder.getFolder().getFullPathName() + "/"}},
        // A file whose folder is gone starts in the home folder under its name, which stays one
        // argument however it reads.
        {{"-t --save", gone, "*", true, false},
         {"/usr/bin/zenity", "--file-selection", "--title=-t --save", "--save",
          "--filename=" + home() + "/-x \"y\" $(z).bin"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nerrow::makeDesktopFileDialogCommand(zenity, c.request), c.expected)
            << c.request.title;
}

TEST(DesktopFileDialog, RunsWithAUtf8CharacterSetAndKeepsTheUsersLanguage)
{
    using Environment = std::vector<std::string>;
    struct Case
    {
        Environment user;
        Environment expected;
    };
    const Case cases[] = {
        {{"PATH=/usr/bin", "LANG=de_DE.UTF-8"},
         {"PATH=/usr/bin", "LANG=de_DE.UTF-8", "LC_CTYPE=C.UTF-8"}},
        {{"LANG=de_DE.UTF-8", "LC_ALL=C", "HOME=/root"},
         {"HOME=/root", "LANG=C", "LC_CTYPE=C.UTF-8"}},
        {{"LC_CTYPE=POSIX", "LC_ALL=", "DISPLAY=:5"}, {"DISPLAY=:5", "LC_CTYPE=C.UTF-8"}},
        {{}, {"LC_CTYPE=C.UTF-8"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nerrow::makeDesktopFileDialogEnvironment(c.user), c.expected);
}

TEST(DesktopFileDialog, IsFoundOnlyAsAnExecutableInAnAbsoluteFolderOfTheSearchPath)
{
    nerrow::test::TempFolder notExecutable;
    nerrow::test::TempFolder executable;
    ASSERT_TRUE(notExecutable.getChildFile("zenity").replaceWithText("#!/bin/sh\n"));
    const auto program = executable.getChildFile("zenity");
    ASSERT_TRUE(program.replaceWithText("#!/bin/sh\n"));
    ASSERT_EQ(chmod(program.getFullPathName().toRawUTF8(), 0755), 0);

    const auto folders = [](std::initializer_list<juce::String> list)
    { return juce::StringArray(list).joinIntoString(":"); };

    EXPECT_EQ(nerrow::findDesktopFileDialog(folders({notExecutable.getFolder().getFullPathName(),
                                                     executable.getFolder().getFullPathName()})),
              program);
    EXPECT_EQ(nerrow::findDesktopFileDialog(folders({notExecutable.getFolder().getFullPathName()})),
              juce::File());
    EXPECT_EQ(nerrow::findDesktopFileDialog(""), juce::File());
    EXPECT_EQ(nerrow::findDesktopFileDialog("relative:."), juce::File());
}
