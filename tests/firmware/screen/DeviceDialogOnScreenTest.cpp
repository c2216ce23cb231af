/*
 * Drives the device selection panel through its modal dialog with real mouse clicks and key
 * presses, and checks the value each run ends with and which device stays chosen. SetUp skips
 * every test when there is no screen, then resets the process-wide mode flags and adds two output
 * ports to a simulated MIDI backend that the fixture keeps installed for each test. Each test
 * builds a panel and hands run a list of actions, which runModalWithActions plays in turn once the
 * dialog shows, filling showingAtAction with one entry per action.
 */
#include "firmware/WizardState.h"
#include "firmware/gui/DeviceSelectComponent.h"
#include "sim/SimMidiBackend.h"
#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

// The device dialog in a real window under X, used the way a person does: the mouse on its
// buttons and list, the Escape key.
namespace
{

using namespace nerrow::test;

// The second port added in SetUp: the first test expects it to be the selection when OK is clicked
// without touching the list, and the second test moves one entry up from it to reach "Other
// Synth".
constexpr const char* keyboard = "Tessark 3S (Ambrel III)";

class DeviceDialogOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping before any display or port setup lets these tests end as skipped on machines
        // without X, with the reason in the skip message.
        if (const auto reason = whyNoScreen(); reason.isNotEmpty())
            GTEST_SKIP() << reason;
        setUpDisplay();
        // Both flags are process-wide, so each test starts in manual, non-tolerant mode whatever
        // an earlier test left behind.
        quorvale::automaticMode = false;
        quorvale::tolerantMode = false;
        backend.addOutputPort("Other Synth", nullptr);
        backend.addOutputPort(keyboard, nullptr);
    }

    // Stays at 1 while only the dialog is modal and becomes 2 once the combo box's pop-up opens on
    // top of it.
    static int modalCount()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents();
    }

    // The list's pop-up takes the keys once the server shows it.
    static bool popupOnScreen()
    {
        // Index 0 is the front-most modal component; the pop-up counts as shown only with exactly
        // two modals and that front one on screen, so keys sent afterwards go to the menu and not
        // to the dialog.
        auto* front = juce::ModalComponentManager::getInstance()->getModalComponent(0);
        return modalCount() == 2 && front != nullptr && isOnScreen(*front);
    }

    // Runs the panel in its modal dialog; the actions run in turn once it shows.
    int run(quorvale::DeviceSelectComponent& panel, std::vector<std::function<void()>> actions)
    {
        return runModalWithActions(panel, actions, showingAtAction,
                                   [&panel] { return panel.runInDialog(nullptr); });
    }

    // One entry per action, true when the dialog was showing as that action ran.
    std::vector<bool> showingAtAction;
    nerrow::sim::SimMidiBackend backend;
    // Declared after backend, so it is built after the backend it refers to and destroyed before
    // it.
    nerrow::ScopedMidiPortBackend scopedPorts{backend};
};

TEST_F(DeviceDialogOnScreen, ClickingOkOnTheChosenDeviceEndsTheRunWithOne)
{
    // With an empty second argument the panel opens with the keyboard selected, as the name check
    // below shows.
    quorvale::DeviceSelectComponent panel(133, {});
    const int result = run(panel, {[&] { clickOn(childControl(panel, "OK")); }});

    EXPECT_EQ(result, 1);
    EXPECT_EQ(showingAtAction, std::vector<bool>{true});
    EXPECT_EQ(panel.getSelectedDeviceName(), keyboard);
}

TEST_F(DeviceDialogOnScreen, ChoosingAnotherDeviceFromTheListThenOk)
{
    quorvale::DeviceSelectComponent panel(133, {});
    const int result =
        run(panel, {[&]
                    {
                        // An empty name finds the combo box, as the cast in the refused-port test
                        // shows; clicking it opens its pop-up.
                        clickOn(childControl(panel, {}));
                        // A failing ASSERT returns from this lambda only, so the keys and the OK
                        // click below are skipped while the test goes on.
                        ASSERT_TRUE(waitUntilRunningMessages(popupOnScreen))
                            << "the list did not open";
                        // Up moves from the keyboard to "Other Synth" and Return picks it, closing
                        // the pop-up.
                        xdotool({"key", "Up", "Return"});
                        // Back to one modal means the menu is gone and the dialog has the input
                        // again, so the OK click lands on it.
                        ASSERT_TRUE(waitUntilRunningMessages([] { return modalCount() == 1; }));
                        clickOn(childControl(panel, "OK"));
                    }});

    EXPECT_EQ(result, 1);
    EXPECT_EQ(panel.getSelectedDeviceName(), "Other Synth");
}

TEST_F(DeviceDialogOnScreen, OkOnARefusedPortKeepsTheDialogUpUntilCancel)
{
    // Adds a port under the same name the panel is given as its second argument.
    backend.addOutputPort("Quorvale firmware upgrade", nullptr);
    quorvale::DeviceSelectComponent panel(133, "Quorvale firmware upgrade");
    auto& box = dynamic_cast<juce::ComboBox&>(childControl(panel, {}));
    // sendNotificationSync runs the combo box's listeners before this action returns; the three
    // true entries checked below show the dialog still up when Cancel is clicked, so OK did not
    // end it.
    const int result = run(panel, {[&] { box.setSelectedItemIndex(0, juce::sendNotificationSync); },
                                   [&] { clickOn(childControl(panel, "OK")); },
                                   [&] { clickOn(childControl(panel, "Cancel")); }});

    EXPECT_EQ(result, 0);
    EXPECT_EQ(showingAtAction, (std::vector<bool>{true, true, true}));
}

TEST_F(DeviceDialogOnScreen, EscapeClosesTheDialogWithZero)
{
    quorvale::DeviceSelectComponent panel(133, {});
    // Escape goes through the X server like a real key press; the dialog ends with 0 and is no
    // longer showing.
    const int result = run(panel, {[&] { xdotool({"key", "Escape"}); }});

    EXPECT_EQ(result, 0);
    EXPECT_FALSE(panel.isShowing());
}

TEST_F(DeviceDialogOnScreen, TheDialogHasItsTitleAndAFixedSize)
{
    quorvale::DeviceSelectComponent panel(133, {});
    juce::String title;
    run(panel, {[&]
                {
                    // The dialog window exists only while the run lasts, so its properties are
                    // read inside the action and the title kept for checking afterwards.
                    auto* window = panel.findParentComponentOfClass<juce::DialogWindow>();
                    title = window->getName();
                    EXPECT_FALSE(window->isResizable());
                    EXPECT_TRUE(window->isUsingNativeTitleBar());
                    clickOn(childControl(panel, "Cancel"));
                }});

    EXPECT_EQ(title, "Choose Your Quorvale Device");
}

} // namespace
