#include "tests/firmware/gui/WizardFixture.h"

using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using quorvale::test::WizardFixture;
using Kind = nerrow::test::ShownDialog::Kind;

namespace
{

// What the wizard looked like at one moment of a step.
struct Snapshot
{
    bool busy = false;
    bool screenSaverOn = true;
    bool windowVisible = false;
    juce::String progressText;
    int enabledButtons = -1;
};

class UpgradeStepTest : public WizardFixture
{
protected:
    UpgradeStepTest()
    {
        window = makeWindow(134, false);
        window->setVisible(true);
        wizard().getUploadEngine().loadFirmware(writeFile(image));
    }

    FirmwareUpgradeComponent& wizard() { return window->getWizard(); }

    // Opens the unit's ports and clicks Upgrade, from where the Load File step leaves the wizard.
    void clickUpgrade()
    {
        wizard().getUploadEngine().openPorts(upgradePort);
        wizard().setCurrentStep(3);
        wizard().buttonClicked(&wizard().getStepButton(4));
    }

    // Runs an action on the message thread once the clock has reached the time after now.
    void at(double delayMs, std::function<void()> action)
    {
        backend.after(delayMs,
                      [action = std::move(action)] { juce::MessageManager::callAsync(action); });
    }

    // Runs the action once, in the first pause of a step that is not busy.
    void inIdlePause(std::function<void()> action)
    {
        at(50,
           [this, action]
           {
               if (!wizardBusy && wizard().isStepRunning())
                   action();
               else
                   inIdlePause(action);
           });
    }

    Snapshot snapshot()
    {
        Snapshot s;
        s.busy = wizardBusy;
        s.screenSaverOn = juce::Desktop::getInstance().isScreenSaverEnabled();
        s.windowVisible = window->isVisible();
        s.progressText = wizard().getProgressLabel().getText();
        s.enabledButtons = enabledButtons(wizard()).size();
        return s;
    }

    std::vector<std::uint8_t> image = makeImage(3 * 512 + 5);
    std::unique_ptr<WizardDialogWindow> window;
};

} // namespace

TEST_F(UpgradeStepTest, SuccessShowsItsBoxAndLeavesTheWizardReadyForTheNextUnit)
{
    SimUpgradeableDevice device(backend, unitInUpgradeMode());
    Snapshot duringUpload;
    at(400, [&] { duringUpload = snapshot(); });

    const auto start = clock.nowMs();
    clickUpgrade();

    EXPECT_TRUE(duringUpload.busy);
    EXPECT_FALSE(duringUpload.screenSaverOn);
    EXPECT_EQ(duringUpload.progressText, "Installing...");
    EXPECT_EQ(duringUpload.enabledButtons, 0);

    EXPECT_EQ(device.getImage(), padded(image));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::messageBox);
    EXPECT_EQ(dialogs.shown[0].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ(dialogs.shown[0].title, "Firmware Upgrade Success");
    EXPECT_EQ(dialogs.shown[0].message, "Your firmware has been upgraded!");

    EXPECT_EQ(wizard().getCurrentStep(), -1);
    EXPECT_EQ(wizard().getProgress(), 0.0);
    EXPECT_EQ(enabledButtons(wizard()), juce::StringArray({"Connect"}));
    EXPECT_FALSE(wizardBusy);
    EXPECT_TRUE(juce::Desktop::getInstance().isScreenSaverEnabled());
    EXPECT_EQ(wizard().getProgressLabel().getText(), "Firmware Upgrade");
    EXPECT_EQ(window->getName(), "Firmware Upgrade");
    EXPECT_EQ(backend.getOpenInputCount(), 0);
    EXPECT_EQ(backend.getOpenOutputCount(), 0);
    EXPECT_EQ(finishedRuns, 0);
    // The step's own pauses after the upload: 800, 600, 300 and 600 ms.
    EXPECT_GE(clock.nowMs() - start, 2300);
}

TEST_F(UpgradeStepTest, FailureShowsTheEngineTextAlsoInAutomaticMode)
{
    SimUpgradeableDevice::Faults faults;
    faults.connect.acknowledge = false;
    SimUpgradeableDevice device(backend, unitInUpgradeMode());
    device.setFaults(faults);

    for (const bool automatic : {false, true})
    {
        SCOPED_TRACE(automatic);
        automaticMode = automatic;
        dialogs.shown.clear();

        clickUpgrade();

        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ(dialogs.shown[0].title, "Firmware Upgrade Error");
        EXPECT_EQ(dialogs.shown[0].message, "Could not connect to hardware");
        EXPECT_EQ(wizard().getCurrentStep(), -1);
        EXPECT_EQ(backend.getOpenInputCount(), 0);
        EXPECT_EQ(finishedRuns, 0);
    }
}

TEST_F(UpgradeStepTest, AutomaticSuccessIsSilentAndCountsTowardsTheSeries)
{
    automaticMode = true;
    repeatMode = true;

    // Twenty runs end the series; before that the count goes on.
    const struct
    {
        int runsBefore;
        int runsAfter;
    } cases[] = {{4, 5}, {19, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.runsBefore);
        SimUpgradeableDevice device(backend, unitInUpgradeMode());
        finishedRuns = c.runsBefore;

        clickUpgrade();

        EXPECT_EQ(device.getImage(), padded(image));
        // No box; the next run's Connect shows only its device dialog.
        EXPECT_TRUE(dialogs.ofKind(Kind::messageBox).empty());
        EXPECT_EQ(finishedRuns, c.runsAfter);
        clock.advance(100); // the unit leaves upgrade mode
    }
}

TEST_F(UpgradeStepTest, ClosingDuringTheStepWaitsForIt)
{
    SimUpgradeableDevice device(backend, unitInUpgradeMode());
    Snapshot afterUserClose;
    Snapshot afterUserCloseWhileIdle;
    Snapshot afterWizardClose;

    // A user's close while the upload runs, and again in a pause after it while not busy.
    at(300,
       [&]
       {
           window->closeButtonPressed();
           afterUserClose = snapshot();
       });
    inIdlePause(
        [&]
        {
            window->closeButtonPressed();
            afterUserCloseWhileIdle = snapshot();
        });
    clickUpgrade();

    EXPECT_TRUE(afterUserClose.windowVisible);
    EXPECT_TRUE(afterUserCloseWhileIdle.windowVisible);
    EXPECT_EQ(afterUserCloseWhileIdle.enabledButtons, 5);
    EXPECT_TRUE(window->isVisible());

    // The wizard's own close waits until the step has returned.
    SimUpgradeableDevice next(backend, unitInUpgradeMode());
    at(300,
       [&]
       {
           wizard().closeWizard();
           afterWizardClose = snapshot();
       });
    clickUpgrade();

    EXPECT_TRUE(afterWizardClose.windowVisible);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(next.getImage(), padded(image));
}

TEST_F(UpgradeStepTest, UserCloseWorksOnlyOutsideStepsAndAutomaticMode)
{
    automaticMode = true;
    window->closeButtonPressed();
    EXPECT_TRUE(window->isVisible());

    automaticMode = false;
    window->closeButtonPressed();
    EXPECT_FALSE(window->isVisible());
}
