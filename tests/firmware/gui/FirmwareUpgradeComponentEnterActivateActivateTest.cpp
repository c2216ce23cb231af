/*
 * Tests the Activate step. It shows the device dialog with the upgrade-mode port preselected and
 * opens the upload engine on the chosen port. Each test takes a simulated unit through Connect and
 * Enter as a person would, then scripts the dialog and clicks Activate, the third button. The
 * tests check the product switch that follows the version digit in the upgrade port's name, and
 * the boxes for a port that won't open or has gone. They also cover refusal when two units are in
 * upgrade mode, and automatic mode moving on to the firmware file choice.
 */
#include "tests/firmware/gui/StepFixture.h"

using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using quorvale::test::StepFixture;

namespace
{

constexpr const char* upgradeDisplay = "Quorvale firmware upgrade manager";

class FirmwareUpgradeComponentEnterActivateActivateTest : public StepFixture
{
protected:
    // The normal and upgrade-mode ports each use one name for both input and output.
    static SimUpgradeableDevice::Settings unit(const juce::String& name,
                                               const juce::String& upgradeName = upgradePort)
    {
        SimUpgradeableDevice::Settings settings;
        settings.outputName = name;
        settings.inputName = name;
        settings.upgradeOutputName = upgradeName;
        settings.upgradeInputName = upgradeName;
        settings.enterDelayMs = 300;
        return settings;
    }

    // Connect and Enter with the device named so, as a person clicks them.
    void reachActivate(int productId, const juce::String& name)
    {
        open(productId);
        onDeviceDialog(pick(name));
        click(0);
        click(1);
        ASSERT_EQ(wizard().getCurrentStep(), 1) << name;
        // Clears the records so each test checks only what Activate shows.
        dialogs.shown.clear();
        deviceDialogs.clear();
    }
};

} // namespace

TEST_F(FirmwareUpgradeComponentEnterActivateActivateTest, OpensTheChosenUpgradePort)
{
    SimUpgradeableDevice device(backend, unit("Tessark 4S (Ambrel III)"));
    reachActivate(134, "Tessark 4S (Ambrel III)");
    onDeviceDialog(pressOk());

    click(2);

    ASSERT_EQ(deviceDialogs.size(), 1u);
    EXPECT_EQ(deviceDialogs[0].title, "Choose Your Quorvale Device");
    EXPECT_EQ(deviceDialogs[0].preselected, upgradeDisplay);
    EXPECT_TRUE(wizard().getUploadEngine().isOpen());
    EXPECT_EQ(wizard().getCurrentStep(), 2);
    EXPECT_EQ(enabledButtons(wizard()), juce::StringArray({"Enter", "Activate", "Load File"}));
    EXPECT_TRUE(messageBoxes().empty());
    // Exactly one input is open after the engine takes the upgrade port.
    EXPECT_EQ(backend.getOpenInputCount(), 1);
}

TEST_F(FirmwareUpgradeComponentEnterActivateActivateTest,
       TheVariantProductsFollowTheDigitBeforeTheFirstDot)
{
    struct Case
    {
        int launchPid;
        const char* name;
        const char* upgradeName;
        int productAfter;
    };
    // Launched as 2052 or 186, "V1.00" leads to 186 and "V2.00" to 2052. Launched as 134, the
    // product stays 134.
    const Case cases[] = {
        {2052, "Castrel Air RX", "Quorvale firmware upgrade V1.00", 186},
        {2052, "Castrel Air RX", "Quorvale firmware upgrade V2.00", 2052},
        {186, "Castrel Air", "Quorvale firmware upgrade V2.00", 2052},
        {186, "Castrel Air", "Quorvale firmware upgrade V1.00", 186},
        {134, "Tessark 4S (Ambrel III)", "Quorvale firmware upgrade V2.00", 134},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        // A clock on this case's scheduler, so the unit's timed behaviour runs on the case
        // backend.
        nerrow::sim::VirtualClock caseClock{&caseBackend.getScheduler()};
        nerrow::ScopedClock scopedCaseClock{caseClock};
        SimUpgradeableDevice device(caseBackend, unit(c.name, c.upgradeName));
        reachActivate(c.launchPid, c.name);
        ASSERT_EQ(wizard().getCurrentProductId(), c.launchPid);
        onDeviceDialog(pressOk());

        click(2);

        EXPECT_EQ(wizard().getCurrentProductId(), c.productAfter) << c.upgradeName;
        EXPECT_EQ(wizard().getCurrentStep(), 2) << c.upgradeName;
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentEnterActivateActivateTest, TheVariantSwitchKeepsTheEarlierProduct)
{
    SimUpgradeableDevice device(backend, unit("Castrel Air RX", "Quorvale firmware upgrade V1.00"));
    reachActivate(2052, "Castrel Air RX");
    onDeviceDialog(pressOk());
    click(2);
    ASSERT_EQ(wizard().getCurrentProductId(), 186);

    // A tolerant Connect to the unit in upgrade mode goes back to the product before the switch.
    tolerantMode = true;
    onDeviceDialog(pick(upgradeDisplay));
    click(0);
    EXPECT_EQ(wizard().getCurrentProductId(), 2052);
}

TEST_F(FirmwareUpgradeComponentEnterActivateActivateTest,
       APortThatDoesNotOpenBothWaysGetsTheMidiDeviceBox)
{
    // Output-only leaves the unit without an upgrade input. The other case makes opening the
    // output fail. Both get the same box naming the input device.
    for (bool outputOnly : {true, false})
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        nerrow::sim::VirtualClock caseClock{&caseBackend.getScheduler()};
        nerrow::ScopedClock scopedCaseClock{caseClock};
        auto settings = unit("Tessark 4S (Ambrel III)");
        if (outputOnly)
            settings.upgradeInputName = {};
        SimUpgradeableDevice device(caseBackend, settings);
        reachActivate(134, "Tessark 4S (Ambrel III)");
        if (!outputOnly)
            caseBackend.setOpenFails(device.getOutputPortId(), true);
        onDeviceDialog(pressOk());

        click(2);

        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << outputOnly;
        EXPECT_EQ(boxes[0].title, "Midi Device");
        EXPECT_EQ(boxes[0].message,
                  "Could not open the selected MIDI input device: Quorvale firmware upgrade");
        EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::InfoIcon);
        EXPECT_EQ(wizard().getCurrentStep(), 1);
        EXPECT_EQ(enabledButtons(wizard()), juce::StringArray({"Connect", "Enter", "Activate"}));
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentEnterActivateActivateTest, APortGoneBeforeItIsTakenGetsTheStep3Box)
{
    SimUpgradeableDevice device(backend, unit("Tessark 4S (Ambrel III)"));
    reachActivate(134, "Tessark 4S (Ambrel III)");
    // OK is accepted first, then the port is removed before the wizard takes it.
    onDeviceDialog(
        [this, &device](DeviceSelectComponent& panel)
        {
            ASSERT_TRUE(panel.confirmSelection());
            backend.removePort(device.getOutputPortId());
        });

    click(2);

    const auto boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Step 3");
    EXPECT_EQ(boxes[0].message, "Please select the unit \"Quorvale firmware upgrade\"");
    EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ(wizard().getCurrentStep(), 1);
    EXPECT_EQ(enabledButtons(wizard()), juce::StringArray({"Connect", "Enter", "Activate"}));
}

TEST_F(FirmwareUpgradeComponentEnterActivateActivateTest,
       CancelLeavesTheStepWithConnectEnabledAgain)
{
    SimUpgradeableDevice device(backend, unit("Tessark 4S (Ambrel III)"));
    reachActivate(134, "Tessark 4S (Ambrel III)");
    onDeviceDialog(pressCancel());

    click(2);

    EXPECT_EQ(deviceDialogs.at(0).result, 0);
    EXPECT_FALSE(wizard().getUploadEngine().isOpen());
    EXPECT_EQ(wizard().getCurrentStep(), 1);
    EXPECT_EQ(enabledButtons(wizard()), juce::StringArray({"Connect", "Enter", "Activate"}));
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(FirmwareUpgradeComponentEnterActivateActivateTest, TwoUnitsInUpgradeModeAreRefused)
{
    SimUpgradeableDevice device(backend, unit("Tessark 4S (Ambrel III)"));
    reachActivate(134, "Tessark 4S (Ambrel III)");
    // A second unit already in upgrade mode under the "2- " name, which counts as another upgrade
    // unit.
    auto other = unitInUpgradeMode("2- Quorvale firmware upgrade");
    other.outputName = "Tessark 3S (Ambrel III)";
    SimUpgradeableDevice secondUnit(backend, other);
    onDeviceDialog(pressOk());

    click(2);

    ASSERT_EQ(deviceDialogs.size(), 1u);
    EXPECT_EQ(deviceDialogs[0].result, 0);
    // The first box comes from the panel's failed search while it is built, the second from OK's
    // refusal.
    EXPECT_EQ(messageBoxTexts(),
              juce::StringArray({"Warning: Cannot find target unit!",
                                 "Connect ONLY the device you want to update."}));
    EXPECT_FALSE(wizard().getUploadEngine().isOpen());
    EXPECT_EQ(wizard().getCurrentStep(), 1);
}

TEST_F(FirmwareUpgradeComponentEnterActivateActivateTest,
       AutomaticModeGoesOnToTheFirmwareChoiceWheneverAPortWasChosen)
{
    struct Case
    {
        const char* what;
        bool outputOnly;
        bool secondUnit;
        bool chains;
        juce::StringArray boxes;
    };
    // Automatic mode goes on to the file dialog whenever a port was accepted, even one that failed
    // to open. With two upgrade units none is accepted, so no file dialog follows.
    const Case cases[] = {
        {"opened", false, false, true, {}},
        {"not opened",
         true,
         false,
         true,
         {"Could not open the selected MIDI input device: Quorvale firmware upgrade"}},
        {"nothing chosen",
         false,
         true,
         false,
         {"Warning: Cannot find target unit!", "Connect ONLY the device you want to update."}},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        nerrow::sim::VirtualClock caseClock{&caseBackend.getScheduler()};
        nerrow::ScopedClock scopedCaseClock{caseClock};
        auto settings = unit("Tessark 4S (Ambrel III)");
        if (c.outputOnly)
            settings.upgradeInputName = {};
        SimUpgradeableDevice device(caseBackend, settings);
        reachActivate(134, "Tessark 4S (Ambrel III)");
        std::unique_ptr<SimUpgradeableDevice> secondUnit;
        if (c.secondUnit)
            secondUnit = std::make_unique<SimUpgradeableDevice>(
                caseBackend, unitInUpgradeMode("2- Quorvale firmware upgrade"));
        onDeviceDialog(pressOk());
        // Set after the dialog is scripted and cleared right after the click, so only Activate
        // runs automatically.
        automaticMode = true;

        click(2);
        automaticMode = false;

        EXPECT_EQ(messageBoxTexts(), c.boxes) << c.what;
        EXPECT_EQ(dialogs.ofKind(nerrow::test::ShownDialog::Kind::openFile).size(),
                  c.chains ? 1u : 0u)
            << c.what;
        window.reset();
    }
}
