/*
 * Drives the wizard's Upgrade step end to end against simulated units on the fixture's backend and
 * clock. It covers the success and failure boxes, the automatic repeat series, closing while a
 * step runs, and taking units out of upgrade mode. Each test opens a visible window for product
 * 134 with a firmware image already loaded, and clickUpgrade runs the step. Actions scheduled
 * beforehand through at and inIdlePause fire while the click is still inside the step, and can
 * record Snapshots of what the wizard showed at that moment.
 */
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
    // Every default is the opposite of what a running upload or a still-open window shows, and
    // enabledButtons starts at -1, so a snapshot that was never taken fails its checks.
    bool busy = false;
    bool screenSaverOn = true;
    bool windowVisible = false;
    juce::String progressText;
    int enabledButtons = -1;
};

class FirmwareUpgradeComponentUpgradeTest : public WizardFixture
{
protected:
    FirmwareUpgradeComponentUpgradeTest()
    {
        window = makeWindow(134, false);
        window->setVisible(true);
        // The image is written to a file and loaded into the engine before each test, so
        // clickUpgrade only has to open ports and click.
        wizard().getUploadEngine().loadFirmware(writeFile(image));
    }

    FirmwareUpgradeComponent& wizard() { return window->getWizard(); }

    // Opens the unit's ports and clicks Upgrade, from where the Load File step leaves the wizard.
    void clickUpgrade()
    {
        // Opening the ports and setting step 3 leaves the Upgrade button (index 4) enabled. The
        // click runs the whole step before returning, which is why tests check the outcome
        // straight after it.
        wizard().getUploadEngine().openPorts(upgradePort);
        wizard().setCurrentStep(3);
        wizard().buttonClicked(&wizard().getStepButton(4));
    }

    // Runs an action on the message thread once the clock has reached the time after now.
    void at(double delayMs, std::function<void()> action)
    {
        // The clock callback only queues the action, so it runs on the message thread the next
        // time the step dispatches messages.
        backend.after(delayMs,
                      [action = std::move(action)] { juce::MessageManager::callAsync(action); });
    }

    // Runs the action once, in the first pause of a step that is not busy.
    void inIdlePause(std::function<void()> action)
    {
        at(50,
           [this, action]
           {
               // Checked every 50 ms of clock time. Until a step is running and not busy, it
               // reschedules itself; once the action has run, it stops.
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

    // 3 × 512 + 5 = 1541 bytes, not a multiple of 512, so the device's copy is compared with
    // padded(image) rather than the raw image.
    std::vector<std::uint8_t> image = makeImage(3 * 512 + 5);
    std::unique_ptr<WizardDialogWindow> window;
};

} // namespace

TEST_F(FirmwareUpgradeComponentUpgradeTest, SuccessShowsItsBoxAndLeavesTheWizardReadyForTheNextUnit)
{
    SimUpgradeableDevice device(backend, unitInUpgradeMode());
    Snapshot duringUpload;
    // At 400 ms the upload is still running, so this snapshot catches the busy state.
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

    // Afterwards the wizard is back at step -1 with its ports closed and the screen saver
    // restored. Outside automatic mode the success is not counted.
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

TEST_F(FirmwareUpgradeComponentUpgradeTest, FailureShowsTheEngineTextAlsoInAutomaticMode)
{
    SimUpgradeableDevice::Faults faults;
    faults.connect.acknowledge = false;
    SimUpgradeableDevice device(backend, unitInUpgradeMode());
    device.setFaults(faults);

    // The same refused connect runs once in manual mode and once in automatic mode. Each run shows
    // the same warning carrying the engine's text, and leaves the count at 0.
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

TEST_F(FirmwareUpgradeComponentUpgradeTest, AutomaticRunsRepeatUntilTheSeriesIsDoneOrAborted)
{
    automaticMode = true;
    repeatMode = true;

    // A success is silent and counts; twenty runs end the series; a failure shows its box and
    // still goes on with the next unit; Escape's abort ends the repetition.
    const struct
    {
        const char* name;
        bool fails;
        bool aborted;
        int runsBefore;
        int runsAfter;
        bool connectsAgain;
    } cases[] = {
        {"success", false, false, 4, 5, true},
        {"twentieth success", false, false, 19, 0, false},
        {"failure", true, false, 4, 4, true},
        {"aborted", false, true, 4, 5, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SimUpgradeableDevice device(backend, unitInUpgradeMode());
        SimUpgradeableDevice::Faults faults;
        faults.connect.acknowledge = !c.fails;
        device.setFaults(faults);
        // Presetting the count makes the series rule visible. From 4, a success makes 5 and the
        // next unit connects. From 19, the twentieth success resets the count to 0 and ends the
        // series. A failure keeps 4. An abort still counts its run but stops the next Connect.
        finishedRuns = c.runsBefore;
        abortRequested = c.aborted;
        dialogs.shown.clear();

        clickUpgrade();

        if (!c.fails)
        {
            EXPECT_EQ(device.getImage(), padded(image));
        }
        EXPECT_EQ(dialogs.ofKind(Kind::messageBox).size(), c.fails ? 1u : 0u);
        EXPECT_EQ(finishedRuns, c.runsAfter);
        // The next run's Connect shows its device dialog.
        EXPECT_EQ(dialogs.ofKind(Kind::modal).size(), c.connectsAgain ? 1u : 0u);
        clock.advance(100); // the unit leaves upgrade mode
    }
}

TEST_F(FirmwareUpgradeComponentUpgradeTest, ClosingDuringTheStepWaitsForIt)
{
    SimUpgradeableDevice device(backend, unitInUpgradeMode());
    Snapshot afterUserClose;
    Snapshot afterUserCloseWhileIdle;
    Snapshot afterWizardClose;

    // A user's close while the upload runs, and again in a pause after it while not busy.
    at(300,
       [&]
       {
           // At 300 ms the upload is running; the user's close is ignored and the window stays
           // visible.
           window->closeButtonPressed();
           afterUserClose = snapshot();
       });
    // The second close lands in a non-busy pause after the upload. It is ignored too, and all five
    // buttons are enabled at that moment.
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
           // closeWizard at 300 ms is deferred. The window is still visible right after the call
           // and hides only once the step returns, by which time the upload to the next unit has
           // completed.
           wizard().closeWizard();
           afterWizardClose = snapshot();
       });
    clickUpgrade();

    EXPECT_TRUE(afterWizardClose.windowVisible);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(next.getImage(), padded(image));
}

TEST_F(FirmwareUpgradeComponentUpgradeTest, UserCloseWorksOnlyOutsideStepsAndAutomaticMode)
{
    automaticMode = true;
    // Automatic mode refuses the user's close even when no step is running.
    window->closeButtonPressed();
    EXPECT_TRUE(window->isVisible());

    automaticMode = false;
    window->closeButtonPressed();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FirmwareUpgradeComponentUpgradeTest, LeavingUpgradeModeTellsWhetherAUnitStayedInIt)
{
    const struct
    {
        const char* name;
        bool secondStays;
        bool noneLeft;
    } cases[] = {{"both leave", false, true}, {"one stays", true, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SimUpgradeableDevice first(backend, unitInUpgradeMode());
        SimUpgradeableDevice second(backend, unitInUpgradeMode("2- Quorvale firmware upgrade"));
        SimUpgradeableDevice::Faults faults;
        faults.staysInUpgradeMode = c.secondStays;
        second.setFaults(faults);

        // Both units are reset every time; the result is true only when neither unit is still in
        // upgrade mode afterwards.
        EXPECT_EQ(wizard().leaveUpgradeMode(), c.noneLeft);
        EXPECT_TRUE(first.wasReset());
        EXPECT_TRUE(second.wasReset());
    }
}

TEST_F(FirmwareUpgradeComponentUpgradeTest, WarningThenLeavingUpgradeModeThenClosing)
{
    SimUpgradeableDevice unit(backend, unitInUpgradeMode());

    // One warning box shows the given text, then the unit is reset out of upgrade mode and the
    // window hides.
    wizard().warnLeaveAndClose("Firmware file not found");

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ(dialogs.shown[0].title, "Firmware Upgrade");
    EXPECT_EQ(dialogs.shown[0].message, "Firmware file not found");
    EXPECT_TRUE(unit.wasReset());
    EXPECT_FALSE(unit.isInUpgradeMode());
    EXPECT_FALSE(window->isVisible());
}
