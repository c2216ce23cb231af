#include "platform/gui/FileRequest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/gui/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using nerrow::FileRequest;
using Kind = nerrow::test::ShownDialog::Kind;

FileRequest saving(const juce::String& patterns, bool warn = true)
{
    return {"Save Mapping", {}, patterns, true, warn};
}

} // namespace

TEST(FileRequest, ASavedNameWithoutExtensionGetsThePatternsOne)
{
    nerrow::test::TempFolder folder;
    const auto in = [&folder](const juce::String& name) { return folder.getChildFile(name); };
    struct Case
    {
        FileRequest request;
        juce::File answer;
        juce::File expected;
    };
    const Case cases[] = {
        {saving("*.wrem"), in("name"), in("name.wrem")},
        {saving("*.wrem"), in("my mapping"), in("my mapping.wrem")},
        {saving("*.wrem"), in("name.wrem"), in("name.wrem")},
        // A name given an extension of its own keeps it.
        {saving("*.wrem"), in("name.txt"), in("name.txt")},
        {saving("*.wrem"), in("name."), in("name.")},
        // A leading dot starts a hidden file's name, not an extension.
        {saving("*.wrem"), in(".hidden"), in(".hidden.wrem")},
        {saving(" *.wrem ; *.xml"), in("name"), in("name.wrem")},
        // No plain extension to add.
        {saving("*"), in("name"), in("name")},
        {saving("*.*"), in("name"), in("name")},
        {saving(""), in("name"), in("name")},
        // A folder is no name to extend, and opening never adds anything.
        {saving("*.wrem"), folder.getFolder(), folder.getFolder()},
        {{"Load Mapping", {}, "*.wrem", false, false}, in("name"), in("name")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nerrow::withPatternExtension(c.request, c.answer), c.expected)
            << c.answer.getFileName() << " for " << c.request.filePatterns;
}

TEST(FileRequest, OnlyAReadableRegularFileOpensAndOverwritingIsConfirmed)
{
    nerrow::test::TempFolder folder;
    const auto existing = folder.getChildFile("halvet_pro_ex_3.00.bin");
    ASSERT_TRUE(existing.replaceWithText("image"));
    const auto pipe = folder.getChildFile("pipe.bin");
    ASSERT_EQ(mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto missing = folder.getChildFile("missing.bin");
    const FileRequest opening{"Choose The Firmware File", {}, "*.bin", false, false};

    struct Case
    {
        FileRequest request;
        juce::File file;
        bool overwriteAsked;
        // The answer given to a question, when one is asked.
        bool answer;
        bool accepted;
        // The title of the refusal or question shown; empty for none.
        juce::String shown;
    };
    const Case cases[] = {
        {opening, existing, false, true, true, ""},
        {opening, missing, false, true, false, "File Not Found"},
        {opening, folder.getChildFile("gone/missing.bin"), false, true, false, "File Not Found"},
        {opening, folder.getFolder(), false, true, false, "Not A File"},
        // Never opened to find out: reading a pipe or a device can block or act.
        {opening, pipe, false, true, false, "Cannot Open File"},
        {opening, juce::File("/dev/null"), false, true, false, "Cannot Open File"},

        {saving("*.bin"), missing, false, false, true, ""},
        {saving("*.bin"), existing, false, true, true, "File already exists"},
        {saving("*.bin"), existing, false, false, false, "File already exists"},
        // The chooser asked already about this name, or the request does not ask.
        {saving("*.bin"), existing, true, false, true, ""},
        {saving("*.bin", false), existing, false, false, true, ""},
        {saving("*.bin"), folder.getFolder(), false, true, false, "Not A File"},
    };
    for (const auto& c : cases)
    {
        nerrow::test::RecordingDialogs dialogs;
        dialogs.okCancelAnswers.push_back(c.answer);
        EXPECT_EQ(nerrow::acceptChosenFile(c.request, c.file, c.overwriteAsked), c.accepted)
            << c.file.getFullPathName();
        juce::StringArray titles;
        for (const auto& shown : dialogs.shown)
            titles.add(shown.title);
        EXPECT_EQ(titles, c.shown.isEmpty() ? juce::StringArray() : juce::StringArray(c.shown))
            << c.file.getFullPathName();
        for (const auto& shown : dialogs.shown)
            EXPECT_TRUE(shown.message.contains(c.file.getFullPathName())) << shown.message;
    }
}
