/*
 * Tests the wizard's Connect step: the wait for a candidate input port, the device dialog, which
 * products are taken or refused, the offer to take units out of upgrade mode, and the automatic
 * chain to an open upload engine. StepFixture opens the wizard, clicks its buttons by index,
 * scripts the device dialog and records titles, boxes and dialogs. Everything runs on a virtual
 * clock, so waits are measured exactly. The global automatic and tolerant flags are set around the
 * calls they should affect.
 */
#include "tests/firmware/gui/StepFixture.h"

using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using quorvale::test::StepFixture;
using Kind = nerrow::test::ShownDialog::Kind;

namespace
{

constexpr const char* keyboard = "Tessark 4S (Ambrel III)";
constexpr const char* upgradeDisplay = "Quorvale firmware upgrade manager";
constexpr const char* leaveQuestion =
    "It looks like some of your units are already in firmware upgrade mode. \n Do you want to "
    "let them leave firmware upgrade mode?";
constexpr const char* stillInUpgradeMode =
    "It looks like your device is still in firmware upgrade mode. \nPlease turn off and turn on "
    "the device and try again.";

class FirmwareUpgradeComponentConnectTest : public StepFixture
{
protected:
    // A unit whose input and output both carry the keyboard name; its other settings keep their
    // defaults.
    SimUpgradeableDevice::Settings keyboardUnit()
    {
        SimUpgradeableDevice::Settings settings;
        settings.outputName = keyboard;
        settings.inputName = keyboard;
        return settings;
    }

    // Expected titles "Firmware Upgrade: (1)" up to "(last)", one for each try.
    static juce::StringArray countTitles(int last)
    {
        juce::StringArray expected;
        for (int k = 1; k <= last; ++k)
            expected.add("Firmware Upgrade: (" + juce::String(k) + ")");
        return expected;
    }
};

} // namespace

TEST_F(FirmwareUpgradeComponentConnectTest, WaitsForACandidatePortInPassesWithTheCountInTheTitle)
{
    for (bool automatic : {false, true})
    {
        open(134);
        // Set after open because open itself runs the whole chain when the flag is on, as the last
        // test shows.
        automaticMode = automatic;
        titles.clear();
        deviceDialogs.clear();
        onDeviceDialog(pressCancel());
        const auto start = clock.nowMs();

        click(0);

        // Manual mode tries 15 times and automatic mode 20 times, 1000 ms apart, so the wait lasts
        // 15000 or 20000 ms. The title then returns to the plain text.
        const int tries = automatic ? 20 : 15;
        auto expected = countTitles(tries);
        expected.add("Firmware Upgrade");
        EXPECT_EQ(titles, expected) << automatic;
        EXPECT_EQ(clock.nowMs() - start, tries * 1000.0) << automatic;
        ASSERT_EQ(deviceDialogs.size(), 1u) << "the dialog opens even without a candidate";
        EXPECT_EQ(deviceDialogs[0].title, "Choose Your Quorvale Device");
        EXPECT_EQ(wizard().getCurrentStep(), -1);
        automaticMode = false;
    }
}

TEST_F(FirmwareUpgradeComponentConnectTest, WhichInputsEndTheWait)
{
    struct Case
    {
        const char* input;
        bool tolerant;
        bool endsWait;
    };
    // Any ordinary input ends the wait at once. The MIDIIN2 form and the upgrade port end it only
    // in tolerant mode, and the system wavetable port never does.
    const Case cases[] = {
        {keyboard, false, true},
        {"Other Synth", false, true},
        {"MIDIIN2 (Tessark 4S (Ambrel III))", false, false},
        {"MIDIIN2 (Tessark 4S (Ambrel III))", true, true},
        {"Quorvale firmware upgrade", false, false},
        {"Quorvale firmware upgrade", true, true},
        {"Microsoft GS Wavetable Synth", true, false},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        caseBackend.addInputPort(c.input);
        open(134);
        tolerantMode = c.tolerant;
        titles.clear();
        onDeviceDialog(pressCancel());
        const auto start = clock.nowMs();

        click(0);

        // 15000 ms is the full manual wait of 15 tries.
        EXPECT_EQ(clock.nowMs() - start, c.endsWait ? 0.0 : 15000.0)
            << c.input << " tolerant " << c.tolerant;
        EXPECT_EQ(titles.joinIntoString("|").contains(": (1)"), !c.endsWait) << c.input;
    }
}

TEST_F(FirmwareUpgradeComponentConnectTest, EscapeEndsTheWaitAtTheNextTry)
{
    open(134);
    onDeviceDialog(pressCancel());
    // Escape pressed at 2500 ms is seen only at the next try, so the wait ends at 3000 ms after
    // count (3).
    at(2500, [this] { pressEscape(); });
    const auto start = clock.nowMs();

    click(0);

    EXPECT_EQ(clock.nowMs() - start, 3000.0);
    EXPECT_TRUE(titles.contains("Firmware Upgrade: (3)"));
    EXPECT_FALSE(titles.contains("Firmware Upgrade: (4)"));
    EXPECT_EQ(deviceDialogs.size(), 1u);
}

TEST_F(FirmwareUpgradeComponentConnectTest, TheChosenProductGoesOnToEnter)
{
    SimUpgradeableDevice unit(backend, keyboardUnit());
    backend.addOutputPort("Other Synth", nullptr);
    open(134, true);
    // The manual key takes the wizard offline. The Connect click below must bring it back online.
    wizard().keyPressed(juce::KeyPress(FirmwareUpgradeComponent::manualKey));
    ASSERT_FALSE(wizard().isOnline());

    click(0);

    ASSERT_EQ(deviceDialogs.size(), 1u);
    EXPECT_EQ(deviceDialogs[0].items, juce::StringArray({keyboard, "Other Synth"}));
    EXPECT_EQ(deviceDialogs[0].preselected, keyboard);
    // Result 1 is the dialog's OK; the cancel tests expect 0.
    EXPECT_EQ(deviceDialogs[0].result, 1);
    EXPECT_EQ(window->getName(), "Firmware Upgrade: Tessark 4S (Ambrel III)");
    EXPECT_EQ(wizard().getCurrentStep(), 0);
    EXPECT_EQ(enabledButtons(wizard()), juce::StringArray({"Connect", "Enter"}));
    EXPECT_TRUE(wizard().isOnline()) << "Connect undoes the manual toggle";
    EXPECT_TRUE(dialogs.shown.size() == 1u) << "no box besides the device dialog";
}

TEST_F(FirmwareUpgradeComponentConnectTest,
       AnyIdentifiedProductIsTakenUnlessSwitchedToTheLaunchProductOnly)
{
    backend.addOutputPort("Tessark 3S (Ambrel III)", nullptr);
    open(134);
    click(0);
    // The 3S port is identified as product 133 and taken, although the wizard was launched for
    // 134.
    EXPECT_EQ(wizard().getCurrentProductId(), 133);
    EXPECT_EQ(window->getName(), "Firmware Upgrade: Tessark 3S (Ambrel III)");

    // After this key only the launch product is taken, so the same port now gets a refusal box.
    wizard().keyPressed(juce::KeyPress(FirmwareUpgradeComponent::anyProductKey));
    click(0);
    EXPECT_EQ(wizard().getCurrentStep(), -1);
    EXPECT_EQ(messageBoxTexts(),
              juce::StringArray({"The current Wrem cannot upgrade for this device."}));
}

TEST_F(FirmwareUpgradeComponentConnectTest, CancellingTheDialogLeavesTheWizardAtItsStart)
{
    SimUpgradeableDevice unit(backend, keyboardUnit());
    open(134);
    onDeviceDialog(pressCancel());

    click(0);

    EXPECT_EQ(deviceDialogs.at(0).result, 0);
    EXPECT_EQ(window->getName(), "Firmware Upgrade");
    EXPECT_EQ(wizard().getCurrentStep(), -1);
    EXPECT_EQ(enabledButtons(wizard()), juce::StringArray({"Connect"}));
    // The device dialog is the only recorded dialog, so no box was shown.
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(FirmwareUpgradeComponentConnectTest, RefusedDevicesGetTheirBox)
{
    struct Case
    {
        std::vector<const char*> outputs;
        const char* chosen;
        juce::String text;
    };
    // An unknown device gets the box that quotes its name. A second port of the same keyboard gets
    // the one-device box.
    const Case cases[] = {
        {{"Other Synth"},
         "Other Synth",
         "\"Other Synth\"\nThis device may be not able to be upgraded by this software."},
        {{keyboard, "MIDIOUT2 (Tessark 4S (Ambrel III))"},
         keyboard,
         "Connect ONLY the device you want to update."},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        for (auto* name : c.outputs)
            caseBackend.addOutputPort(name, nullptr);
        open(134);
        // Drops whatever open recorded, so only Connect's boxes are counted.
        dialogs.shown.clear();
        onDeviceDialog(pick(c.chosen));

        click(0);

        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.chosen;
        EXPECT_EQ(boxes[0].message, c.text);
        EXPECT_EQ(boxes[0].title, "Firmware Upgrade");
        EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::InfoIcon);
        EXPECT_EQ(wizard().getCurrentStep(), -1);
    }
}

TEST_F(FirmwareUpgradeComponentConnectTest, TheOfferToLeaveUpgradeMode)
{
    struct Case
    {
        const char* what;
        bool automatic;
        bool answer;
        bool unitStays;
        bool asked;
        bool leaves;
        bool warned;
    };
    // The fields say whether the leave question is asked, whether the stuck unit leaves upgrade
    // mode, and whether the still-in-upgrade-mode warning follows. Answering yes for a unit
    // faulted to stay gives the warning. Automatic mode skips the question and acts as yes.
    const Case cases[] = {
        {"yes, the unit leaves", false, true, false, true, true, false},
        {"yes, the unit stays", false, true, true, true, false, true},
        {"no", false, false, false, true, false, false},
        {"automatic mode takes yes", true, false, false, false, true, false},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        // A clock on this case's scheduler, so the simulated units' timed behaviour runs on this
        // case's virtual time.
        nerrow::sim::VirtualClock caseClock{&caseBackend.getScheduler()};
        nerrow::ScopedClock scopedCaseClock{caseClock};
        SimUpgradeableDevice keyboardDevice(caseBackend, keyboardUnit());
        auto settings = unitInUpgradeMode();
        settings.outputName = "Tessark 3S (Ambrel III)";
        settings.inputName = "Tessark 3S (Ambrel III)";
        SimUpgradeableDevice stuck(caseBackend, settings);
        auto faults = stuck.getFaults();
        faults.staysInUpgradeMode = c.unitStays;
        stuck.setFaults(faults);

        open(134);
        automaticMode = c.automatic;
        dialogs.shown.clear();
        // The scripted reply to the one OK/Cancel question.
        dialogs.okCancelAnswers = {c.answer};
        onDeviceDialog(pick(keyboard));

        click(0);
        automaticMode = false;

        const auto questions = dialogs.ofKind(Kind::okCancelBox);
        ASSERT_EQ(questions.size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked)
        {
            EXPECT_EQ(questions[0].message, leaveQuestion);
            EXPECT_EQ(questions[0].title, "Firmware Upgrade");
            EXPECT_EQ(questions[0].icon, juce::MessageBoxIconType::InfoIcon);
            EXPECT_EQ(questions[0].buttons, juce::StringArray({"Yes", "No"}));
        }
        EXPECT_EQ(stuck.isInUpgradeMode(), !c.leaves) << c.what;
        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), c.warned ? 1u : 0u) << c.what;
        if (c.warned)
        {
            EXPECT_EQ(boxes[0].message, stillInUpgradeMode);
            EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::WarningIcon);
        }
        // Every outcome leaves the wizard at its start.
        EXPECT_EQ(wizard().getCurrentStep(), -1) << c.what;
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentConnectTest, AnUpgradeModePortIsTakenOnlyInTheTolerantMode)
{
    SimUpgradeableDevice unit(backend, unitInUpgradeMode());
    open(134);
    onDeviceDialog(pick(upgradeDisplay));
    // Answers No to the leave question, so the unit is still in upgrade mode for the second
    // Connect.
    dialogs.okCancelAnswers = {false};

    click(0);
    EXPECT_EQ(deviceDialogs.back().result, 0) << "OK refuses the port";
    EXPECT_EQ(wizard().getCurrentStep(), -1);

    // Turns tolerant mode on, so OK accepts the upgrade-mode port and the product stays 134.
    wizard().keyPressed(juce::KeyPress(FirmwareUpgradeComponent::tolerantKey));
    click(0);
    EXPECT_EQ(deviceDialogs.back().result, 1);
    EXPECT_EQ(wizard().getCurrentStep(), 0);
    EXPECT_EQ(wizard().getCurrentProductId(), 134);
}

TEST_F(FirmwareUpgradeComponentConnectTest, AutomaticModeConfirmsTheDeviceItselfAndGoesOn)
{
    auto settings = keyboardUnit();
    settings.enterDelayMs = 300;
    SimUpgradeableDevice unit(backend, settings);
    backend.addOutputPort("Other Synth", nullptr);
    // Leaves both dialogs to automatic mode's own OK.
    onDeviceDialog(doNothing());
    automaticMode = true;

    // With the flag on, open runs through Connect, Enter and Activate by itself. Turning it off
    // right after keeps it from affecting later steps.
    open(134);
    automaticMode = false;

    ASSERT_EQ(deviceDialogs.size(), 2u) << "the device, then its upgrade-mode port";
    EXPECT_EQ(deviceDialogs[0].preselected, keyboard);
    EXPECT_EQ(deviceDialogs[0].result, 1);
    EXPECT_EQ(deviceDialogs[1].preselected, upgradeDisplay);
    EXPECT_EQ(deviceDialogs[1].result, 1);
    EXPECT_TRUE(unit.isInUpgradeMode());
    EXPECT_EQ(wizard().getCurrentStep(), 2);
    EXPECT_TRUE(wizard().getUploadEngine().isOpen());
    EXPECT_TRUE(messageBoxes().empty());
}
