/*
 * Checks the firmware-choice panel built from a catalogue tree. Its combo lists each entry as the
 * name, " V" and the version, with item ids counted from 1, and the first entry selected. The
 * selected entry's file path becomes a URL under the server base that the fixture sets. The tests
 * also check that the panel works on its own copy of the tree, and that an empty catalogue or a
 * blank path gives an empty URL.
 */
#include "firmware/gui/FirmwareSelectComponent.h"
#include "firmware/FirmwareServer.h"
#include "firmware/WizardState.h"
#include "tests/support/gui/FindChild.h"

#include <gtest/gtest.h>

namespace
{

// Builds a "firmwares" tree whose children all carry pid 133 plus the given name, version and file
// path.
juce::ValueTree catalogue(std::initializer_list<std::array<const char*, 3>> entries)
{
    juce::ValueTree firmwares("firmwares");
    for (const auto& [name, version, fw] : entries)
        firmwares.appendChild(
            juce::ValueTree("firmware",
                            {{"pid", "133"}, {"name", name}, {"version", version}, {"fw", fw}}),
            nullptr);
    return firmwares;
}

juce::ComboBox& versionBox(quorvale::FirmwareSelectComponent& panel)
{
    return nerrow::test::childOf<juce::ComboBox>(panel);
}

class FirmwareSelectComponentTest : public ::testing::Test
{
protected:
    FirmwareSelectComponentTest()
    {
        quorvale::automaticMode = false;
        // The base URL is global, so each test sets it to keep the expected URLs fixed.
        quorvale::setFirmwareServerBaseUrl("https://fw.test/");
    }
};

} // namespace

TEST_F(FirmwareSelectComponentTest, ListsNameAndVersionOfEachEntryWithTheFirstSelected)
{
    quorvale::FirmwareSelectComponent panel(catalogue({{"Tessark 4S", "1.06", "t/4s-1.06.bin"},
                                                       {"Tessark 4S", "1.05", "t/4s 1.05.bin"},
                                                       {"Tessark 4S VST", "0.9", "t/vst.bin"}}));
    auto& box = versionBox(panel);

    ASSERT_EQ(box.getNumItems(), 3);
    EXPECT_EQ(box.getItemText(0), "Tessark 4S V1.06");
    EXPECT_EQ(box.getItemText(2), "Tessark 4S VST V0.9");
    EXPECT_EQ(box.getItemId(2), 3);
    EXPECT_EQ(box.getSelectedItemIndex(), 0);
    EXPECT_EQ(panel.getSelectedFirmwareUrl().toString(true), "https://fw.test/t/4s-1.06.bin");

    box.setSelectedItemIndex(1, juce::sendNotificationSync);
    // The space in "4s 1.05.bin" is percent-encoded as %20 in the URL.
    EXPECT_EQ(panel.getSelectedFirmwareUrl().toString(true), "https://fw.test/t/4s%201.05.bin");
    EXPECT_EQ(panel.getName(), "DeviceSelectComponent");
    EXPECT_EQ(panel.getWidth(), 300);
    EXPECT_EQ(panel.getHeight(), 200);
}

TEST_F(FirmwareSelectComponentTest, WorksOnItsOwnCopyOfTheCatalogue)
{
    auto firmwares = catalogue({{"Tessark 4S", "1.06", "a.bin"}, {"Tessark 4S", "1.05", "b.bin"}});
    quorvale::FirmwareSelectComponent panel(firmwares);

    // Editing and then clearing the caller's tree after construction must leave the panel's URL
    // unchanged.
    firmwares.getChild(0).setProperty("fw", "changed.bin", nullptr);
    firmwares.removeAllChildren(nullptr);

    EXPECT_EQ(panel.getSelectedFirmwareUrl().toString(true), "https://fw.test/a.bin");
}

TEST_F(FirmwareSelectComponentTest, EmptyCatalogueOrUnusableEntryGivesNoUrl)
{
    quorvale::FirmwareSelectComponent empty{juce::ValueTree("firmwares")};
    EXPECT_EQ(versionBox(empty).getNumItems(), 0);
    EXPECT_TRUE(empty.getSelectedFirmwareUrl().isEmpty());

    // An entry whose file path is empty still gives no URL.
    quorvale::FirmwareSelectComponent blank(catalogue({{"Tessark 4S", "1.06", ""}}));
    EXPECT_TRUE(blank.getSelectedFirmwareUrl().isEmpty());
}
