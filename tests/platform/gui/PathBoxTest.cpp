/*
 * Checks that a PathBox offers only a text field with OK and Cancel, proposes a start path from
 * the request's initial file, and resolves typed text to a file. Before each test the fixture
 * makes two files and a HostileFile in a fresh folder, so the folder holds more than the proposed
 * file even though the box is expected never to read it.
 */
#include "platform/gui/PathBox.h"
#include "tests/support/HostileFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using nerrow::FileRequest;
using nerrow::PathBox;

class PathBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.getChildFile("halvet_pro_ex_3.00.bin").create());
        ASSERT_TRUE(folder.getChildFile("other_device_1.00.bin").create());
        ASSERT_TRUE(hostile.exists());
    }

    nerrow::test::TempFolder folder;
    // Members are built in declaration order, so folder exists before the HostileFile is made
    // inside it.
    nerrow::test::HostileFile hostile{folder.getFolder()};
};

} // namespace

TEST_F(PathBoxTest, ListsNothingButTheProposedPath)
{
    PathBox box({"Choose The Firmware File", folder.getChildFile("halvet_pro_ex_3.00.bin"), "*.bin",
                 false, false});

    // One text box and two buttons: no list, no tree, nothing that reads a folder.
    juce::StringArray texts;
    for (auto* part : box.getChildren())
    {
        // Any child that is not a TextButton must be the path editor itself, so an added list or
        // tree fails the test here.
        if (auto* button = dynamic_cast<juce::TextButton*>(part))
            texts.add(button->getButtonText());
        else
            EXPECT_EQ(part, &box.getPathEditor()) << "a part besides the path and the buttons";
    }
    EXPECT_EQ(texts, juce::StringArray({"OK", "Cancel"}));
    EXPECT_EQ(box.getPathEditor().getText(),
              folder.getChildFile("halvet_pro_ex_3.00.bin").getFullPathName());
}

TEST_F(PathBoxTest, ProposesTheStartingFileItsFolderOrTheHomeFolder)
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    struct Case
    {
        juce::File initial;
        juce::String proposed;
    };
    // A folder gets a trailing slash and an empty File gives the home folder. A file whose folder
    // does not exist keeps only its name under home: /nonexistent-folder/a.bin becomes home/a.bin.
    const Case cases[] = {
        {folder.getChildFile("halvet_pro_ex_3.00.bin"),
         folder.getChildFile("halvet_pro_ex_3.00.bin").getFullPathName()},
        {folder.getChildFile("not yet.wrem"),
         folder.getChildFile("not yet.wrem").getFullPathName()},
        {folder.getFolder(), folder.getFolder().getFullPathName() + "/"},
        {{}, home.getFullPathName() + "/"},
        {juce::File("/nonexistent-folder/a.bin"), home.getChildFile("a.bin").getFullPathName()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            PathBox({"Load Mapping", c.initial, "*.wrem", false, false}).getPathEditor().getText(),
            c.proposed)
            << c.initial.getFullPathName();
}

TEST_F(PathBoxTest, NamesExactlyTheTypedPath)
{
    const auto proposed = folder.getChildFile("halvet_pro_ex_3.00.bin");
    struct Case
    {
        juce::String typed;
        juce::File expected;
    };
    // A bare name resolves against the temporary folder where the proposed file lives, and empty
    // text gives juce::File().
    const Case cases[] = {
        {folder.getChildFile("other_device_1.00.bin").getFullPathName(),
         folder.getChildFile("other_device_1.00.bin")},
        {"/elsewhere/missing.bin", juce::File("/elsewhere/missing.bin")},
        {"other_device_1.00.bin", folder.getChildFile("other_device_1.00.bin")},
        {juce::String::fromUTF8("caf\xC3\xA9 .bin"),
         folder.getChildFile(juce::String::fromUTF8("caf\xC3\xA9 .bin"))},
        {"", juce::File()},
    };
    for (const auto& c : cases)
    {
        PathBox box({"Choose The Firmware File", proposed, "*.bin", false, false});
        // The false argument sends no change message, so only the text itself differs between
        // cases.
        box.getPathEditor().setText(c.typed, false);
        EXPECT_EQ(box.getChosenFile(), c.expected) << c.typed;
    }
}
