#include "firmware/FirmwareServer.h"
#include "firmware/gui/FirmwareSelectComponent.h"
#include "sim/SimKeyboard.h"
#include "tests/firmware/gui/StepFixture.h"
#include "tests/support/CatalogueServer.h"

// The whole wizard, Connect to Upgrade, on a simulated unit in normal mode: the image from the
// catalogue server in the automatic mode, and from a local file by hand.
using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using nerrow::test::CatalogueServer;
using quorvale::test::StepFixture;
using Kind = nerrow::test::ShownDialog::Kind;

namespace
{

const char* const unitName = "Tessark 4S (Ambrel III)";

class FirmwareUpgradeComponentRoadTest : public StepFixture
{
protected:
    FirmwareUpgradeComponentRoadTest()
    {
        loadStepGuard = false;
        abortRequested = false;
        repeatMode = false;
    }

    ~FirmwareUpgradeComponentRoadTest() override { automaticMode = false; }

    static SimUpgradeableDevice::Settings unitInNormalMode()
    {
        auto settings = unitInUpgradeMode();
        settings.outputName = unitName;
        settings.inputName = unitName;
        settings.startInUpgradeMode = false;
        return settings;
    }

    // The device dialogs answered by the person; the version dialog runs as on screen, where it
    // confirms itself in the automatic mode.
    void answerDialogs(const Person& person)
    {
        onDeviceDialog(person);
        auto deviceDialog = dialogs.onRunModal;
        dialogs.onRunModal = [this, deviceDialog](juce::DialogWindow::LaunchOptions& options)
        {
            if (dynamic_cast<FirmwareSelectComponent*>(options.content.get()) == nullptr)
                return deviceDialog(options);
            ++versionDialogs;
            return runHidden(options, [] {});
        };
    }

    // Clicks the step's button as a person quick to go on does: as soon as a message box has
    // gone and the wizard is not busy, while the step that showed the box still runs; when asked,
    // only once that step has set the step row back to its start.
    void clickWhileTheStepFinishes(int step, bool afterStepRowReset, bool& clicked)
    {
        at(50,
           [this, step, afterStepRowReset, &clicked]
           {
               if (!messageBoxes().empty() && !wizardBusy && wizard().isStepRunning() &&
                   (!afterStepRowReset || wizard().getCurrentStep() < 0))
               {
                   click(step);
                   clicked = true;
               }
               else
               {
                   clickWhileTheStepFinishes(step, afterStepRowReset, clicked);
               }
           });
    }

    int versionDialogs = 0;
};

} // namespace

TEST_F(FirmwareUpgradeComponentRoadTest, CatalogueImageReachesTheUnitInTheAutomaticMode)
{
    CatalogueServer server;
    ASSERT_TRUE(server.isRunning());
    const auto image = makeImage(5 * 512 + 77);
    server.writeFile("firmware.xml", R"(<firmwares>
  <firmware pid="134" name="Tessark 4S" version="1.06" fw="tessark/Tessark 4S VST 1.06.bin"/>
</firmwares>)");
    server.writeFile("tessark/Tessark 4S VST 1.06.bin",
                     juce::MemoryBlock(image.data(), image.size()));
    setFirmwareServerBaseUrl(server.getBaseUrl());

    SimUpgradeableDevice device(backend, unitInNormalMode());
    answerDialogs(doNothing());
    automaticMode = true;

    // In the automatic mode the wizard sets off by itself.
    open(134, true);

    EXPECT_EQ(deviceDialogs.size(), 2u);
    EXPECT_EQ(versionDialogs, 1);
    EXPECT_TRUE(messageBoxes().empty()) << messageBoxTexts().joinIntoString(" | ");
    EXPECT_EQ(device.getImage(), padded(image));
    EXPECT_TRUE(device.wasReset());
    EXPECT_TRUE(device.getProtocolErrors().isEmpty())
        << device.getProtocolErrors().joinIntoString(" | ");
    EXPECT_EQ(finishedRuns, 1);
    EXPECT_EQ(server.getRequests(),
              juce::StringArray({"GET /firmware.xml", "GET /firmware.xml",
                                 "GET /tessark/Tessark%204S%20VST%201.06.bin"}));
}

TEST_F(FirmwareUpgradeComponentRoadTest, LocalFileReachesTheUnitStepByStep)
{
    SimUpgradeableDevice device(backend, unitInNormalMode());
    answerDialogs(pressOk());
    const auto image = makeImage(2 * 512);
    dialogs.fileAnswers.push_back(writeFile(image, "Tessark 4S VST 1.06.bin"));

    open(134, false);
    for (int step = 0; step < wizardStepCount; ++step)
    {
        ASSERT_TRUE(wizard().getStepButton(step).isEnabled()) << step;
        click(step);
    }

    EXPECT_EQ(device.getImage(), padded(image));
    EXPECT_TRUE(device.wasReset());
    ASSERT_EQ(dialogs.ofKind(Kind::openFile).size(), 1u);
    EXPECT_EQ(dialogs.ofKind(Kind::openFile)[0].title, "Choose The Firmware File");
    EXPECT_EQ(messageBoxTexts(), juce::StringArray({"Your firmware has been upgraded!"}));
}

// A file too short to be an image fails the upgrade and leaves the unit in upgrade mode. OK on
// its upgrade port in the Connect step's device dialog is refused without a word; another
// device confirmed there brings the question to let units leave upgrade mode, and once the unit
// has, it is taken and upgraded again without closing the wizard.
TEST_F(FirmwareUpgradeComponentRoadTest,
       AUnitLeftInUpgradeModeByAFailedUpgradeIsReleasedAtConnectAndUpgradedAgain)
{
    const juce::String keyboardName = "Tessark 8S (Ambrel III)";
    nerrow::sim::SimKeyboard keyboard(backend, keyboardName);
    SimUpgradeableDevice device(backend, unitInNormalMode());
    const auto image = makeImage(2 * 512);
    dialogs.fileAnswers = {writeFile(makeImage(100), "Tessark 4S VST 1.05.bin"),
                           writeFile(image, "Tessark 4S VST 1.06.bin")};
    const auto upgradeOnce = [this]
    {
        for (int step = 0; step < wizardStepCount; ++step)
        {
            ASSERT_TRUE(wizard().getStepButton(step).isEnabled()) << step;
            click(step);
        }
    };

    onDeviceDialog(pick(unitName));
    open(134, false);
    upgradeOnce();
    ASSERT_EQ(messageBoxTexts(), juce::StringArray("Firmware exception!"));
    ASSERT_TRUE(device.isInUpgradeMode());

    onDeviceDialog(pick("Quorvale firmware upgrade manager"));
    click(0);
    EXPECT_EQ(deviceDialogs.back().result, 0) << "OK on the upgrade port was taken";
    EXPECT_EQ(dialogs.ofKind(Kind::okCancelBox).size(), 0u);
    EXPECT_TRUE(device.isInUpgradeMode());

    onDeviceDialog(pick(keyboardName));
    dialogs.okCancelAnswers = {true};
    click(0);
    ASSERT_EQ(dialogs.ofKind(Kind::okCancelBox).size(), 1u);
    EXPECT_TRUE(
        dialogs.ofKind(Kind::okCancelBox)[0].message.contains("leave firmware upgrade mode"));
    ASSERT_FALSE(device.isInUpgradeMode());

    onDeviceDialog(pick(unitName));
    upgradeOnce();
    EXPECT_EQ(device.getImage(), padded(image));
    EXPECT_TRUE(device.wasReset());
    EXPECT_EQ(messageBoxTexts(),
              juce::StringArray("Firmware exception!", "Your firmware has been upgraded!"));
}

// Connect clicked while the Upgrade step still finishes after its success box takes the unit
// picked then: it is the one entered and upgraded next, not undone by the step's reset of the
// step row and the device's name.
TEST_F(FirmwareUpgradeComponentRoadTest, AUnitConnectedWhileTheUpgradeStepFinishesIsUpgradedNext)
{
    const struct
    {
        const char* name;
        bool afterStepRowReset;
    } cases[] = {{"just after the box", false}, {"just after the step row's reset", true}};

    SimUpgradeableDevice device(backend, unitInNormalMode());
    onDeviceDialog(pick(unitName));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto image = makeImage(3 * 512 + 9);
        dialogs.fileAnswers = {writeFile(makeImage(2 * 512), "Tessark 4S VST 1.05.bin"),
                               writeFile(image, "Tessark 4S VST 1.06.bin")};
        dialogs.shown.clear();

        open(134, false);
        for (int step = 0; step < 4; ++step)
            click(step);
        bool connectClicked = false;
        clickWhileTheStepFinishes(0, c.afterStepRowReset, connectClicked);
        click(4);
        ASSERT_TRUE(connectClicked);
        EXPECT_EQ(deviceDialogs.back().result, 1);

        for (int step = 1; step < wizardStepCount; ++step)
        {
            ASSERT_TRUE(wizard().getStepButton(step).isEnabled()) << step;
            click(step);
        }
        EXPECT_EQ(device.getImage(), padded(image));
        EXPECT_EQ(messageBoxTexts(), juce::StringArray({"Your firmware has been upgraded!",
                                                        "Your firmware has been upgraded!"}));
    }
}
