#include "platform/gui/DesktopFileDialog.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
        {"/" + std::string(70000, 'a') + "\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nerrow::parseDesktopFileDialogAnswer(bytes(c.output)).getFullPathName(),
                  c.expected)
            << c.output;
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
