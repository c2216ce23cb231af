/*
 * Covers the Connect step for product 2054, where the wizard runs an external upgrade tool to
 * reset the device and then counts units again. A fake tool records its arguments and writes a
 * reset marker. The backend below adds a port once that marker exists. Tests tell the outcomes
 * apart by elapsed virtual time and by the boxes shown. They cover a missing tool, output
 * containing "Error", a hanging tool ended at its time limit, and a device chosen despite an
 * error.
 */
#include "firmware/UpgradeToolReset.h"
#include "tests/firmware/gui/StepFixture.h"
#include "tests/support/FakeUpgradeTool.h"

using namespace quorvale;
using quorvale::test::StepFixture;

namespace
{

// Shows a unit's port once the fake tool has reset it.
class ResettableBackend : public nerrow::sim::SimMidiBackend
{
public:
    explicit ResettableBackend(juce::File markerToWatch) : marker(std::move(markerToWatch)) {}

    juce::StringArray getOutputNames() override
    {
        // The flag adds the port only once; without it, each listing after a reset would add
        // another copy.
        if (!unitShown && marker.existsAsFile())
        {
            unitShown = true;
            addOutputPort("QUORVALE USB Midi", nullptr);
        }
        return nerrow::sim::SimMidiBackend::getOutputNames();
    }

private:
    juce::File marker;
    bool unitShown = false;
};

class FirmwareUpgradeComponentConnectBootLoaderTest : public StepFixture
{
protected:
    // Opens the wizard for the boot-loader product with the fake tool, runs Connect, and cancels
    // the device dialog; the time Connect took.
    double connect()
    {
        open(2054);
        // Points the wizard at the fake tool, so the Connect click runs it.
        upgradeToolPath = tool.getFile().getFullPathName();
        onDeviceDialog(pressCancel());
        const auto start = clock.nowMs();
        click(0);
        return clock.nowMs() - start;
    }

    nerrow::test::FakeUpgradeTool tool;
    // Built from the tool's marker and declared after the base fixture, so its guard makes the
    // wizard list this backend's ports while the test lives.
    ResettableBackend resettable{tool.getResetMarker()};
    nerrow::ScopedMidiPortBackend scopedResettable{resettable};
};

} // namespace

TEST_F(FirmwareUpgradeComponentConnectBootLoaderTest, AMissingToolIsReportedWithoutStartingAnything)
{
    open(2054);
    // A sibling path that does not exist, so the tool cannot start.
    upgradeToolPath = tool.getFile().getSiblingFile("missing").getFullPathName();
    onDeviceDialog(pressCancel());

    click(0);

    EXPECT_FALSE(tool.hasRun());
    EXPECT_EQ(deviceDialogs.size(), 1u) << "the device dialog still follows";
    const auto boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Lacked of upgrade tool!");
    EXPECT_EQ(boxes[0].title, "Firmware Upgrade");
    EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ(wizard().getCurrentStep(), -1);
}

TEST_F(FirmwareUpgradeComponentConnectBootLoaderTest,
       TheToolResetsTheDeviceAndTheUnitsAreCountedAgain)
{
    struct Case
    {
        const char* what;
        const char* output;
        bool resets;
        double elapsedMs;
    };
    // A count again follows only a run without "Error", after a pause of 100 ms.
    const Case cases[] = {
        {"error", "Error: cannot open USB HID device.\n", true, 0},
        {"nothing", "", false, 100},
        {"error in lower case", "error is just a word here\n", false, 100},
        {"a unit appears", "", true, 100},
    };
    for (const auto& c : cases)
    {
        tool.setOutput(c.output);
        tool.setResets(c.resets);
        dialogs.shown.clear();

        // The "error in lower case" run still pauses 100 ms and counts again, so the "Error" match
        // depends on letter case.
        EXPECT_EQ(connect(), c.elapsedMs) << c.what;

        // Every run passes the same arguments, whatever the outcome.
        EXPECT_EQ(tool.getArguments(), juce::StringArray({"-u", "-t", "100", "--", "reset"}))
            << c.what;
        // No port name identifies the boot-loader product, so the count stays 0.
        EXPECT_EQ(bootLoaderUnitCount, 0) << c.what;
        EXPECT_EQ(messageBoxTexts(), juce::StringArray({"Target device not found!"})) << c.what;
        // Removes the marker and closes the window so the next case opens a fresh wizard.
        tool.getResetMarker().deleteFile();
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentConnectBootLoaderTest,
       AHangingToolIsEndedAtItsLimitAndCountsAsAFailure)
{
    tool.setResets(true);
    tool.setHangs(true);
    // A 1000 ms limit ends the hanging tool instead of waiting on it.
    upgradeToolTimeLimitMs = 1000;

    EXPECT_EQ(connect(), 0.0) << "no count again after a tool that was ended";

    EXPECT_EQ(messageBoxTexts(), juce::StringArray({"Target device not found!"}));
    // A positive id shows that the tool started a child process, which must end with the tool.
    EXPECT_GT(tool.getChildProcessId(), 0);
    EXPECT_FALSE(tool.isChildRunning()) << "what the tool started is ended with it";
}

TEST_F(FirmwareUpgradeComponentConnectBootLoaderTest,
       ErrorsOfTheRouteAreShownAfterTheDialogWhateverItsOutcome)
{
    tool.setOutput("Error\n");
    open(2054);
    upgradeToolPath = tool.getFile().getFullPathName();
    // The device port is added directly. The tool's "Error" output still produces the not-found
    // box after the dialog closes.
    resettable.addOutputPort("Tessark 4S (Ambrel III)", nullptr);
    onDeviceDialog(pick("Tessark 4S (Ambrel III)"));

    click(0);

    EXPECT_EQ(wizard().getCurrentStep(), 0) << "the chosen device is taken";
    EXPECT_EQ(wizard().getCurrentProductId(), 134);
    EXPECT_EQ(messageBoxTexts(), juce::StringArray({"Target device not found!"}));
}
