/*
 * Drives the device chooser over a simulated MIDI backend installed for each test. The fixture
 * fills the backend with output names, builds the chooser, and finds its box and buttons by their
 * text. Each test then either calls the chooser's button handler directly or runs the chooser
 * inside a modal dialog whose presses are scheduled on timers. The global selectedDeviceName is
 * both the chooser's starting choice and where Connect stores the result, so the fixture clears it
 * before each test.
 */
#include "app/DeviceSelectComponent.h"
#include "app/KeyboardPorts.h"
#include "sim/SimMidiBackend.h"
#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

namespace
{

class DeviceSelectComponentTest : public testing::Test
{
protected:
    DeviceSelectComponentTest()
    {
        nerrow::test::setUpDisplay();
        // selectedDeviceName outlives each test, so it is cleared here to keep one test's choice
        // from preselecting an item in the next.
        selectedDeviceName = {};
    }

    void addOutputs(std::initializer_list<const char*> names)
    {
        for (auto* name : names)
            backend.addOutputPort(name, nullptr);
    }

    static juce::ComboBox& boxOf(juce::Component& chooser)
    {
        // The box is the child found with empty text; the buttons are found by their captions.
        return dynamic_cast<juce::ComboBox&>(nerrow::test::childControl(chooser, {}));
    }

    static juce::Button& buttonOf(juce::Component& chooser, const juce::String& text)
    {
        return dynamic_cast<juce::Button&>(nerrow::test::childControl(chooser, text));
    }

    static juce::StringArray itemsOf(juce::ComboBox& box)
    {
        juce::StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add(box.getItemText(i));
        return items;
    }

    // Runs the chooser in a modal dialog, as the editor does, pressing the given buttons in turn
    // once the dialog is up; notes whether the dialog was still up at each press.
    int runDialog(DeviceSelectComponent& chooser, juce::StringArray presses)
    {
        showingAtPress.clear();
        juce::DialogWindow::LaunchOptions options;
        // Non-owned, so the dialog does not delete the chooser, which lives on the test's stack.
        options.content.setNonOwned(&chooser);
        options.dialogTitle = "Select your device";
        options.escapeKeyTriggersCloseButton = true;
        // Presses are 100 ms apart, the first 100 ms after launch, so each fires once the modal
        // loop below is running; runModal returns only when the dialog is closed, with the code it
        // was closed with.
        for (int i = 0; i < presses.size(); ++i)
            juce::Timer::callAfterDelay(100 * (i + 1),
                                        [this, &chooser, text = presses[i]]
                                        {
                                            showingAtPress.push_back(chooser.isShowing());
                                            buttonOf(chooser, text).triggerClick();
                                        });
        return options.runModal();
    }

    std::vector<bool> showingAtPress;
    nerrow::sim::SimMidiBackend backend;
    // Declared after backend, so the backend it installs is built first and outlives it.
    nerrow::ScopedMidiPortBackend scopedBackend{backend};
};

} // namespace

TEST_F(DeviceSelectComponentTest, ListsKeyboardOutputsAndPreselectsTheChosenOne)
{
    // Of these seven ports only three are expected in the box: the through port, the blank name
    // and "Tessark 8" do not appear, and the repeated name shows once.
    addOutputs({"Midi Through Port-0", "Tessark 4S VST", "QUORVALE MIDI", "Tessark 8S (Ambrel III)",
                "Tessark 8S (Ambrel III)", "  ", "Tessark 8"});
    struct Case
    {
        const char* chosen;
        int selectedIndex;
    };
    // An unmatched name selects index 0, yet getSelectedDeviceName still returns it unchanged;
    // item ids are index + 1, so for index 2 the id check expects 3.
    const Case cases[] = {
        {"Tessark 8S (Ambrel III)", 2},
        {"QUORVALE MIDI", 1},
        {"quorvale midi", 0},  // only the exact name counts
        {"Tessark 6S VST", 0}, // no longer listed
        {"", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        selectedDeviceName = c.chosen;
        DeviceSelectComponent chooser;
        auto& box = boxOf(chooser);
        EXPECT_EQ(itemsOf(box), juce::StringArray({"Tessark 4S VST", "QUORVALE MIDI",
                                                   "Tessark 8S (Ambrel III)"}));
        EXPECT_EQ(box.getSelectedItemIndex(), c.selectedIndex);
        EXPECT_EQ(box.getSelectedId(), c.selectedIndex + 1);
        EXPECT_EQ(chooser.getSelectedDeviceName(), c.chosen);
        EXPECT_EQ(chooser.indexOfDevice(c.chosen), c.selectedIndex);
    }
}

TEST_F(DeviceSelectComponentTest, LaysOutBoxAndButtons)
{
    DeviceSelectComponent chooser;
    EXPECT_EQ(chooser.getName(), "DeviceSelectComponent");
    // Both sizes fit a box width of width − 16 with its top at height / 2 − 24 (integer division),
    // and 100 × 30 buttons at y = height − 40, with Cancel at x = width − 110 and Connect 100 to
    // its left: 300 × 200 gives box y 76 and Cancel x 190, while 400 × 101 gives 26 and 290.
    EXPECT_EQ(chooser.getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    EXPECT_EQ(boxOf(chooser).getBounds(), juce::Rectangle<int>(8, 76, 284, 24));
    EXPECT_EQ(buttonOf(chooser, "Connect").getBounds(), juce::Rectangle<int>(90, 160, 100, 30));
    EXPECT_EQ(buttonOf(chooser, "Cancel").getBounds(), juce::Rectangle<int>(190, 160, 100, 30));

    chooser.setSize(400, 101);
    EXPECT_EQ(boxOf(chooser).getBounds(), juce::Rectangle<int>(8, 26, 384, 24));
    EXPECT_EQ(buttonOf(chooser, "Cancel").getBounds(), juce::Rectangle<int>(290, 61, 100, 30));
}

TEST_F(DeviceSelectComponentTest, ConnectOutsideADialogOnlyStoresTheName)
{
    addOutputs({"Tessark 3S VST", "Tessark 5S VST"});
    DeviceSelectComponent chooser;
    boxOf(chooser).setSelectedItemIndex(1, juce::dontSendNotification);
    // Called directly, with no modal state; Connect copies the box's text into both the chooser
    // and the shared name.
    chooser.buttonClicked(&buttonOf(chooser, "Connect"));
    EXPECT_EQ(chooser.getSelectedDeviceName(), "Tessark 5S VST");
    EXPECT_EQ(selectedDeviceName, "Tessark 5S VST");
    // Cancel here has no dialog to end; the test only calls it.
    chooser.buttonClicked(&buttonOf(chooser, "Cancel"));
}

TEST_F(DeviceSelectComponentTest, ConnectWithAKeyboardChosenEndsTheRunWithOne)
{
    addOutputs({"Tessark 3S VST", "Tessark 5S VST"});
    selectedDeviceName = "Tessark 5S VST";
    DeviceSelectComponent chooser;
    // The box is moved off the preselected item without a notification, so only Connect's read of
    // the box decides the stored name.
    boxOf(chooser).setSelectedItemIndex(0, juce::dontSendNotification);
    // 1 is the code the run ends with after Connect.
    EXPECT_EQ(runDialog(chooser, {"Connect"}), 1);
    EXPECT_EQ(chooser.getSelectedDeviceName(), "Tessark 3S VST");
    EXPECT_EQ(selectedDeviceName, "Tessark 3S VST");
}

TEST_F(DeviceSelectComponentTest, CancelEndsTheRunWithZeroAndKeepsTheName)
{
    addOutputs({"Tessark 3S VST"});
    selectedDeviceName = "Tessark 3S VST";
    DeviceSelectComponent chooser;
    EXPECT_EQ(runDialog(chooser, {"Cancel"}), 0);
    EXPECT_EQ(selectedDeviceName, "Tessark 3S VST");
}

TEST_F(DeviceSelectComponentTest, ConnectOnAnEmptyListKeepsTheDialogOpenAndClearsTheName)
{
    addOutputs({"Midi Through Port-0"});
    selectedDeviceName = "Tessark 3S VST";
    DeviceSelectComponent chooser;
    EXPECT_EQ(boxOf(chooser).getNumItems(), 0);
    EXPECT_EQ(boxOf(chooser).getSelectedId(), 0);
    // Connect with nothing selected does not close the dialog, so Cancel is still needed and the
    // run ends with 0; both presses find the dialog showing.
    EXPECT_EQ(runDialog(chooser, {"Connect", "Cancel"}), 0);
    EXPECT_EQ(showingAtPress, std::vector<bool>({true, true}));
    EXPECT_EQ(chooser.getSelectedDeviceName(), "");
    EXPECT_EQ(selectedDeviceName, "");
}
