/*
 * Runs the firmware selection panel in the choice-panel dialog with real clicks and keys under X,
 * checking each run's result and whether the dialog stayed up between actions. SetUp skips without
 * a screen, sets manual mode and the base URL that firmware addresses are built from; TearDown
 * restores manual mode because one test switches it on. catalogue builds the ValueTree the panel
 * is constructed from, every entry for product 133 at version 1.06 with a file named after the
 * entry.
 */
#include "firmware/FirmwareServer.h"
#include "firmware/WizardState.h"
#include "firmware/gui/FirmwareSelectComponent.h"
#include "platform/gui/ChoicePanelDialog.h"
#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

// The firmware version dialog in a real window under X, used as a person uses it.
namespace
{

using namespace nerrow::test;

class VersionDialogOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = whyNoScreen(); reason.isNotEmpty())
            GTEST_SKIP() << reason;
        setUpDisplay();
        quorvale::automaticMode = false;
        // The automatic-mode test expects the first entry's file name appended to this base, so
        // the two must stay in step.
        quorvale::setFirmwareServerBaseUrl("https://fw.test/");
    }

    // automaticMode is process-wide, so the test that sets it to true must not leave it on for
    // later tests in the same process.
    void TearDown() override { quorvale::automaticMode = false; }

    static juce::ValueTree catalogue(const juce::StringArray& names)
    {
        juce::ValueTree firmwares("firmwares");
        // Entries keep the order of the given names; automatic mode confirms the first of them.
        for (const auto& name : names)
            firmwares.appendChild(
                juce::ValueTree(
                    "firmware",
                    {{"pid", "133"}, {"name", name}, {"version", "1.06"}, {"fw", name + ".bin"}}),
                nullptr);
        return firmwares;
    }

    // Runs the panel modally as the wizard does; the actions run in turn once it shows.
    int run(quorvale::FirmwareSelectComponent& panel, std::vector<std::function<void()>> actions)
    {
        return runModalWithActions(
            panel, actions, showingAtAction,
            [&panel] { return nerrow::runChoicePanelDialog(panel, "Firmware Version", nullptr); });
    }

    std::vector<bool> showingAtAction;
};

TEST_F(VersionDialogOnScreen, OkAndCancelEndTheRunWithOneAndZero)
{
    // One fixture serves both buttons, so each pass builds a fresh panel and clears
    // showingAtAction first.
    for (const auto* button : {"OK", "Cancel"})
    {
        showingAtAction.clear();
        quorvale::FirmwareSelectComponent panel(catalogue({"Tessark 4S", "Tessark 6S"}));
        const int result = run(panel, {[&] { clickOn(childControl(panel, button)); }});

        EXPECT_EQ(result, juce::String(button) == "OK" ? 1 : 0) << button;
        EXPECT_EQ(showingAtAction, std::vector<bool>{true}) << button;
    }
}

TEST_F(VersionDialogOnScreen, OkOnARefusedNameKeepsTheDialogUpAndEscapeEndsIt)
{
    // OK on this entry does not end the run, which the second true records; Escape then ends it
    // with 0.
    quorvale::FirmwareSelectComponent panel(catalogue({"Microsoft Tessark Driver"}));
    const int result = run(panel, {[&] { clickOn(childControl(panel, "OK")); },
                                   [&] {
                                       xdotool({"key", "Escape"});
                                   }});

    EXPECT_EQ(result, 0);
    EXPECT_EQ(showingAtAction, (std::vector<bool>{true, true}));
}

TEST_F(VersionDialogOnScreen, AutomaticModeConfirmsTheFirstVersionByItself)
{
    quorvale::automaticMode = true;
    quorvale::FirmwareSelectComponent panel(catalogue({"Tessark 4S", "Tessark 6S"}));
    // Bounds a failure only: a dialog that does not confirm itself is cancelled, and ends with 0.
    juce::Timer::callAfterDelay(scaledMs(effectTimeoutMs),
                                [shown = juce::Component::SafePointer<juce::Component>(&panel)]
                                {
                                    // The SafePointer turns null if the panel is destroyed before
                                    // the timer fires, and isShowing skips the click once the
                                    // dialog has already ended, as it has when automatic mode
                                    // confirmed it.
                                    if (shown != nullptr && shown->isShowing())
                                        clickOn(childControl(*shown, "Cancel"));
                                });

    // No actions: with automatic mode on, the dialog has to end with 1 by itself.
    EXPECT_EQ(run(panel, {}), 1);
    // The space in "Tessark 4S" appears percent-encoded as %20 in the file part after the base
    // URL.
    EXPECT_EQ(panel.getSelectedFirmwareUrl().toString(true), "https://fw.test/Tessark%204S.bin");
}

} // namespace
