/*
 * Tests runWizardDialogModal, which may first show the start-up warning, runs the wizard in a
 * modal dialog window and returns that window's result, then takes units out of upgrade mode. The
 * fixture's dialog stub records every dialog and answers them: okCancelAnswers answers the
 * warning, and onRunModalWindow stands in for the wizard window.
 */
#include "firmware/gui/RunWizardDialogModal.h"
#include "tests/firmware/gui/WizardFixture.h"

using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using quorvale::test::WizardFixture;
using Kind = nerrow::test::ShownDialog::Kind;

namespace
{

class RunWizardDialogModalTest : public WizardFixture
{
};

} // namespace

TEST_F(RunWizardDialogModalTest, DecliningTheWarningOpensNoWizard)
{
    // Starting from 0 shows that the call stores the current level even when the wizard never
    // opens.
    osVersionLevel = 0;
    dialogs.okCancelAnswers = {false};

    // Declining the warning returns 0 and never runs the wizard window.
    EXPECT_EQ(runWizardDialogModal(134, nullptr, true, true, 0), 0);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& warning = dialogs.shown[0];
    EXPECT_EQ(warning.kind, Kind::okCancelBox);
    EXPECT_EQ(warning.icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ(warning.title, "Firmware Upgrader about to start");
    EXPECT_EQ(warning.buttons, juce::StringArray({"OK", "Cancel"}));
    EXPECT_EQ(warning.message,
              "\n* IMPORTANT WARNING! *\n\nFAILURE TO FOLLOW THESE INSTRUCTIONS COULD DAMAGE YOUR "
              "DEVICE!!\n\n- Connect ONLY the device you want to update\n- Make sure the power "
              "supply is connected (if any)\n- Connect device directly to computer (no hub)\n- Do "
              "not touch device during firmware update");
    EXPECT_EQ(osVersionLevel, currentOsVersionLevel());
    EXPECT_GE(osVersionLevel, 7);
}

TEST_F(RunWizardDialogModalTest, WizardRunsInItsOwnModalDialog)
{
    for (const bool showWarning : {true, false})
    {
        SCOPED_TRACE(showWarning);
        dialogs.shown.clear();
        FirmwareUpgradeComponent* shownWizard = nullptr;
        dialogs.onRunModalWindow = [&](juce::DialogWindow& window)
        {
            // The stub receives the window in place of running it, and its return value of 7
            // becomes the call's result.
            shownWizard = dynamic_cast<FirmwareUpgradeComponent*>(window.getContentComponent());
            EXPECT_FALSE(window.isResizable());
            EXPECT_TRUE(window.isUsingNativeTitleBar());
            return 7;
        };

        EXPECT_EQ(runWizardDialogModal(135, nullptr, showWarning, false, 0), 7);

        ASSERT_NE(shownWizard, nullptr);
        const auto modal = dialogs.ofKind(Kind::modal);
        ASSERT_EQ(modal.size(), 1u);
        EXPECT_EQ(modal[0].title, "FIRMWARE UPGRADE");
        // The warning box appears only when showWarning is true.
        EXPECT_EQ(dialogs.ofKind(Kind::okCancelBox).size(), showWarning ? 1u : 0u);
    }
}

TEST_F(RunWizardDialogModalTest, ClosingTakesEveryUnitOutOfUpgradeMode)
{
    SimUpgradeableDevice first(backend, unitInUpgradeMode());
    SimUpgradeableDevice normal(backend, "Tessark 5S (Ambrel III)");
    SimUpgradeableDevice second(backend, unitInUpgradeMode("2- Quorvale firmware upgrade"));
    bool sentBeforeClosing = true;
    dialogs.onRunModalWindow = [&](juce::DialogWindow&)
    {
        // Checked while the wizard window runs: no unit has been reset yet at that point.
        sentBeforeClosing = first.wasReset() || second.wasReset();
        return 0;
    };

    runWizardDialogModal(134, nullptr, false, true, 0);

    EXPECT_FALSE(sentBeforeClosing);
    EXPECT_TRUE(first.wasReset());
    EXPECT_TRUE(second.wasReset());
    EXPECT_FALSE(first.isInUpgradeMode());
    EXPECT_FALSE(second.isInUpgradeMode());
    // The unit that is not in upgrade mode receives nothing at all.
    EXPECT_TRUE(normal.getReceived().empty());
}
