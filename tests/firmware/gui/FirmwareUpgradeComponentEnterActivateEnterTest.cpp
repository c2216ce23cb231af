/*
 * Drives the firmware wizard's Enter step (button 1) against simulated upgradeable devices on a
 * virtual clock, after Connect (button 0) has picked a unit. Each test sets up a
 * SimUpgradeableDevice, sometimes with a fault that keeps it out of upgrade mode, then opens the
 * wizard for a product id and clicks Connect and then Enter. It then checks what the device
 * received, how much virtual time Enter took, the wizard's current step and the message boxes
 * shown. Tests that loop over cases build a fresh backend and clock for each case and reset the
 * window at the end, so no state carries from one iteration to the next.
 */
#include "tests/firmware/gui/StepFixture.h"

using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using quorvale::test::StepFixture;

namespace
{

constexpr const char* keyboard = "Tessark 4S (Ambrel III)";
constexpr const char* unableText = "Unable to enter Firmware Upgrade mode!";

using Bytes = std::vector<int>;

// Copies the message's raw bytes into an int vector so they compare directly with a Bytes literal.
Bytes bytesOf(const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    return Bytes(data, data + message.getRawDataSize());
}

class FirmwareUpgradeComponentEnterActivateEnterTest : public StepFixture
{
protected:
    // Settings for a device whose input and output ports share one name, with enterDelayMs handed
    // to the simulator as its delay before it switches to upgrade mode.
    static SimUpgradeableDevice::Settings unit(const juce::String& name, double enterDelayMs)
    {
        SimUpgradeableDevice::Settings settings;
        settings.outputName = name;
        settings.inputName = name;
        settings.enterDelayMs = enterDelayMs;
        return settings;
    }

    // Connects to the device named so, then clicks Enter; the time Enter took.
    double connectAndEnter(int productId, const juce::String& name)
    {
        open(productId);
        onDeviceDialog(pick(name));
        click(0);
        EXPECT_EQ(wizard().getCurrentStep(), 0) << "connected to " << name;
        // Any device dialog that Enter opens from here on is cancelled; the time is read on the
        // fixture's virtual clock, so the returned span is exact and repeatable.
        onDeviceDialog(pressCancel());
        const auto start = clock.nowMs();
        click(1);
        return clock.nowMs() - start;
    }
};

} // namespace

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest,
       SendsTheStartMarkerBeforeEachOfTheProductsMessages)
{
    // A device that stays in its normal mode receives every attempt.
    SimUpgradeableDevice device(backend, unit("Tess-Ark 4", 0));
    // With this fault the unit never switches, so Enter runs all its attempts and every message it
    // sends is recorded.
    auto faults = device.getFaults();
    faults.neverEntersUpgradeMode = true;
    device.setFaults(faults);

    connectAndEnter(102, "Tess-Ark 4");

    const auto received = device.getReceived();
    // Only the first four of the twelve messages are checked: each product message is preceded by
    // the same start marker.
    ASSERT_EQ(received.size(), 12u);
    EXPECT_EQ(bytesOf(received[0].message), Bytes({0xEF, 0x7F, 0x7F}));
    EXPECT_EQ(bytesOf(received[1].message),
              Bytes({0xF0, 0x1D, 0x03, 0x00, 0x66, 0x00, 0x7F, 0x7F, 0xF7}));
    EXPECT_EQ(bytesOf(received[2].message), Bytes({0xEF, 0x7F, 0x7F}));
    EXPECT_EQ(bytesOf(received[3].message),
              Bytes({0xF0, 0x1D, 0x03, 0x00, 0x66, 0x55, 0x7F, 0xF7}));
    // The marker and its message go out at the same moment, and the next marker follows 2 ms after
    // the message.
    EXPECT_EQ(received[2].timeMs - received[1].timeMs, 2.0);
    EXPECT_EQ(received[1].timeMs, received[0].timeMs);
}

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest, WaitsForTheUpgradePortThroughItsAttempts)
{
    struct Case
    {
        const char* what;
        double enterDelayMs;
        bool never;
        bool entered;
        double elapsedMs;
        size_t enterMessages;
    };
    // 100 ms before opening; each attempt 100 ms, then eight polls of 500 ms.
    const Case cases[] = {
        {"soon", 300, false, true, 700, 1},
        {"during the last poll of the first attempt", 3950, false, true, 4200, 1},
        {"between attempts", 4050, false, true, 4800, 1},
        {"never", 0, true, false, 12400, 3},
    };
    // Worked through: for "soon" the first poll comes at 100 + 100 + 500 = 700 ms, after the
    // unit's 300 ms switch. For "between attempts" the 4050 ms delay misses the first attempt's
    // last poll at 4200, so the second attempt's first poll finds it at 4200 + 100 + 500 = 4800.
    // For "never" there are three attempts of 100 + 8 × 500 ms: 100 + 3 × 4100 = 12400.
    for (const auto& c : cases)
    {
        // A fresh simulated backend and virtual clock for each case; the scoped objects install
        // them in place of the fixture's for this iteration only.
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        nerrow::sim::VirtualClock caseClock{&caseBackend.getScheduler()};
        nerrow::ScopedClock scopedCaseClock{caseClock};
        SimUpgradeableDevice device(caseBackend, unit(keyboard, c.enterDelayMs));
        auto faults = device.getFaults();
        faults.neverEntersUpgradeMode = c.never;
        device.setFaults(faults);
        // Clears earlier cases' dialogs so that messageBoxTexts holds only this case's boxes.
        dialogs.shown.clear();

        open(134);
        onDeviceDialog(pick(keyboard));
        click(0);
        const auto start = caseClock.nowMs();
        click(1);

        EXPECT_EQ(caseClock.nowMs() - start, c.elapsedMs) << c.what;
        EXPECT_EQ(device.getEnterMessages().size(), c.enterMessages) << c.what;
        EXPECT_EQ(wizard().getCurrentStep(), c.entered ? 1 : 0) << c.what;
        EXPECT_EQ(messageBoxTexts(),
                  c.entered ? juce::StringArray() : juce::StringArray(unableText))
            << c.what;
        // Drops the window so the next case's open builds a new one on that case's backend.
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest, TheFailureBoxAndItsAbsenceInTheRepeatMode)
{
    SimUpgradeableDevice device(backend, unit(keyboard, 0));
    auto faults = device.getFaults();
    faults.neverEntersUpgradeMode = true;
    device.setFaults(faults);

    connectAndEnter(134, keyboard);
    // A failed Enter leaves one warning box and keeps Connect and Enter enabled for another try.
    const auto boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Firmware Upgrade");
    EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ(enabledButtons(wizard()), juce::StringArray({"Connect", "Enter"}));

    // In repeat mode a second failing Enter adds no box; the flag is set back so it cannot reach
    // other tests.
    repeatMode = true;
    click(1);
    EXPECT_EQ(messageBoxes().size(), 1u);
    repeatMode = false;
}

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest, EscapeDuringThePollsEndsTheStepAtTheNextPoll)
{
    SimUpgradeableDevice device(backend, unit(keyboard, 0));
    auto faults = device.getFaults();
    faults.neverEntersUpgradeMode = true;
    device.setFaults(faults);
    open(134);
    click(0);
    // Escape comes 1000 ms in, between the polls at 700 and 1200 ms; the step stops at the 1200 ms
    // poll after a single enter message and still reports that it could not enter.
    at(1000, [this] { pressEscape(); });

    const auto start = clock.nowMs();
    click(1);

    EXPECT_EQ(clock.nowMs() - start, 1200.0);
    EXPECT_EQ(device.getEnterMessages().size(), 1u);
    EXPECT_EQ(messageBoxTexts(), juce::StringArray(unableText));
}

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest,
       AUnitAlreadyInUpgradeModeIsEnteredWithoutAMessage)
{
    // In tolerant mode the upgrade manager port can be picked at Connect; Enter then takes only
    // the 100 ms before opening, sends nothing and moves on to step 1.
    SimUpgradeableDevice device(backend, unitInUpgradeMode());
    open(134);
    tolerantMode = true;
    onDeviceDialog(pick("Quorvale firmware upgrade manager"));
    click(0);
    ASSERT_EQ(wizard().getCurrentStep(), 0);

    const auto start = clock.nowMs();
    click(1);

    EXPECT_EQ(clock.nowMs() - start, 100.0);
    EXPECT_TRUE(device.getReceived().empty());
    EXPECT_EQ(wizard().getCurrentStep(), 1);
}

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest,
       AnOutputThatDoesNotOpenCountsAsEnteredOnlyWithAnUpgradePortPresent)
{
    for (bool upgradePortPresent : {false, true})
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        nerrow::sim::VirtualClock caseClock{&caseBackend.getScheduler()};
        nerrow::ScopedClock scopedCaseClock{caseClock};
        const int port = caseBackend.addOutputPort(keyboard, nullptr);
        dialogs.shown.clear();
        open(134);
        click(0);
        // Opening is made to fail only after Connect, so the failure hits Enter's open and not
        // Connect's.
        caseBackend.setOpenFails(port, true);
        // With an upgrade port present the failed open counts as entered; without one, Enter fails
        // with a box.
        if (upgradePortPresent)
            caseBackend.addOutputPort("Quorvale firmware upgrade", nullptr);

        const auto start = caseClock.nowMs();
        click(1);

        EXPECT_EQ(caseClock.nowMs() - start, 100.0) << "no message, no polls";
        EXPECT_EQ(wizard().getCurrentStep(), upgradePortPresent ? 1 : 0);
        EXPECT_EQ(messageBoxes().size(), upgradePortPresent ? 0u : 1u);
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest, PollsCountAnUpgradePortInAnyLetterCase)
{
    auto settings = unit(keyboard, 300);
    // The upgrade port's name differs only in letter case from the "Quorvale firmware upgrade"
    // port used elsewhere, and Enter still succeeds.
    settings.upgradeOutputName = "QUORVALE FIRMWARE UPGRADE";
    SimUpgradeableDevice device(backend, settings);

    connectAndEnter(134, keyboard);

    EXPECT_EQ(wizard().getCurrentStep(), 1);
}

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest,
       TolerantModeGoesOnWithTheMakersPortThatNeverEnters)
{
    SimUpgradeableDevice device(backend, unit("QUORVALE USB Midi", 0));
    auto faults = device.getFaults();
    faults.neverEntersUpgradeMode = true;
    device.setFaults(faults);
    open(134);
    tolerantMode = true;
    onDeviceDialog(pick("QUORVALE USB Midi"));
    click(0);
    ASSERT_EQ(wizard().getCurrentStep(), 0);
    // Automatic mode is on only for the Enter click; the single device dialog shows that Enter
    // reaches step 1 without opening another.
    automaticMode = true;

    click(1);
    automaticMode = false;

    EXPECT_EQ(wizard().getCurrentStep(), 1);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(deviceDialogs.size(), 1u) << "no Activate follows";
}

TEST_F(FirmwareUpgradeComponentEnterActivateEnterTest,
       TheBootLoaderProductOnlyCountsItsUnitsAndFails)
{
    // No port name identifies the product: the tolerant mode takes the maker's port for it.
    SimUpgradeableDevice device(backend, unit("QUORVALE USB Midi", 0));
    open(2054);
    tolerantMode = true;
    onDeviceDialog(pick("QUORVALE USB Midi"));
    click(0);
    ASSERT_EQ(wizard().getCurrentProductId(), 2054);
    ASSERT_EQ(wizard().getCurrentStep(), 0);
    tolerantMode = false;
    // Minus one marks the count as unset, so reading 0 afterwards proves that the step did count
    // the units.
    bootLoaderUnitCount = -1;
    dialogs.shown.clear();

    click(1);

    EXPECT_EQ(bootLoaderUnitCount, 0);
    EXPECT_TRUE(device.getReceived().empty());
    EXPECT_EQ(wizard().getCurrentStep(), 0);
    EXPECT_EQ(messageBoxTexts(), juce::StringArray(unableText));
}
