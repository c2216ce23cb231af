/*
 * Exercises the wizard's Select Version step, reached by setting the current step to 2 and
 * clicking button 3, with the firmware catalogue and images served by a local CatalogueServer. The
 * version dialog never shows: a dialogs.onRunModal handler checks its launch options, chooses a
 * combo item and returns a scripted result, while the file chooser takes answers queued in
 * dialogs.fileAnswers. Where needed, each test first loads a 600-byte image and then clicks
 * Select. It then checks which dialogs and boxes came up, the image size the upload engine holds,
 * the step the wizard ended on, the server's requests and loadStepGuard.
 */
#include "firmware/FirmwareServer.h"
#include "firmware/gui/FirmwareSelectComponent.h"
#include "tests/firmware/gui/WizardFixture.h"
#include "tests/support/CatalogueServer.h"
#include "tests/support/gui/FindChild.h"

using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using nerrow::test::CatalogueServer;
using quorvale::test::WizardFixture;
using Kind = nerrow::test::ShownDialog::Kind;

namespace
{

// Product 134 has two versions, with 1.05 listed before 1.06, and item 1 of the version dialog
// leads to the 1.06 file, as the requests checked below show. Only the two 134 images are stored
// on the server.
const char* const catalogueXml = R"(<firmwares>
  <firmware pid="134" name="Tessark 6S" version="1.05" fw="tessark/Tessark 6S VST 1.05.bin"/>
  <firmware pid="133" name="Tessark 4S" version="1.05" fw="tessark/Tessark 4S VST 1.05.bin"/>
  <firmware pid="134" name="Tessark 6S" version="1.06" fw="tessark/Tessark 6S VST 1.06.bin"/>
</firmwares>)";

// Wraps the bytes in a memory block for the server's writeFile.
juce::MemoryBlock asBlock(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.data(), bytes.size()};
}

class FirmwareUpgradeComponentSelectFirmwareTest : public WizardFixture
{
protected:
    FirmwareUpgradeComponentSelectFirmwareTest()
    {
        loadStepGuard = false;
        abortRequested = false;
    }

    // The rules make chosen paths fail, break off, stall or delay, in forms such as
    // "path=status:404". Each call replaces the previous server and points the wizard's base URL
    // at the new one.
    void startServer(const juce::StringArray& rules = {})
    {
        server = std::make_unique<CatalogueServer>(rules);
        ASSERT_TRUE(server->isRunning());
        server->writeFile("firmware.xml", catalogueXml);
        server->writeFile("tessark/Tessark 6S VST 1.05.bin", asBlock(older));
        server->writeFile("tessark/Tessark 6S VST 1.06.bin", asBlock(newer));
        setFirmwareServerBaseUrl(server->getBaseUrl());
    }

    void open(bool online, int productId = 134)
    {
        window = makeWindow(productId, online);
        // Step 2 is made current so that Select Version, button 3, is the next step to run.
        wizard().setCurrentStep(2);
    }

    FirmwareUpgradeComponent& wizard() { return window->getWizard(); }

    // Calls the handler directly, as a click on button 3 would.
    void clickSelect() { wizard().buttonClicked(&wizard().getStepButton(3)); }

    // The version dialog chooses the item and ends with the result; the action runs meanwhile.
    void answerVersionDialog(int item, int result, std::function<void()> meanwhile = {})
    {
        // Captures by value, so item, result and meanwhile outlive this call; the handler answers
        // every modal run made after it is set.
        dialogs.onRunModal = [=](juce::DialogWindow::LaunchOptions& options)
        {
            auto* panel = dynamic_cast<FirmwareSelectComponent*>(options.content.get());
            EXPECT_NE(panel, nullptr);
            // The step reads the choice from the panel after the run, so the window must not
            // own it.
            EXPECT_FALSE(options.content.willDeleteObject());
            EXPECT_EQ(options.componentToCentreAround, &wizard());
            EXPECT_TRUE(options.escapeKeyTriggersCloseButton);
            EXPECT_TRUE(options.useNativeTitleBar);
            EXPECT_FALSE(options.resizable);
            EXPECT_FALSE(options.useBottomRightCornerResizer);
            // Selecting synchronously delivers the change to the panel before the dialog returns.
            nerrow::test::childOf<juce::ComboBox>(*panel).setSelectedItemIndex(
                item, juce::sendNotificationSync);
            // Runs while the dialog still counts as open, so anything it schedules lands inside
            // the step.
            if (meanwhile)
                meanwhile();
            // The returned value stands for how the dialog ended; the cases use 1 to confirm and 0
            // to cancel.
            return result;
        };
    }

    // An image already in the engine, to tell "unchanged" from "replaced" and "cleared".
    void loadOldImage() { wizard().getUploadEngine().loadFirmware(writeFile(makeImage(600))); }

    size_t imageSize() { return wizard().getUploadEngine().getImageSize(); }

    std::vector<nerrow::test::ShownDialog> messageBoxes() const
    {
        return dialogs.ofKind(Kind::messageBox);
    }

    // Both sizes differ from the 600-byte old image and the 1500-byte chosen files, so imageSize
    // tells which image the engine holds; newer is 3 × 512 + 5 = 1541 bytes.
    std::vector<std::uint8_t> older = makeImage(2 * 512 + 17);
    std::vector<std::uint8_t> newer = makeImage(3 * 512 + 5);
    std::unique_ptr<CatalogueServer> server;
    std::unique_ptr<WizardDialogWindow> window;
};

} // namespace

TEST_F(FirmwareUpgradeComponentSelectFirmwareTest,
       CatalogueRoadDownloadsTheChosenVersionIntoTheEngine)
{
    startServer();
    open(true);
    loadOldImage();
    answerVersionDialog(1, 1);

    clickSelect();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::modal);
    EXPECT_EQ(dialogs.shown[0].title, "Firmware Version");
    EXPECT_EQ(imageSize(), newer.size());
    EXPECT_EQ(wizard().getCurrentStep(), 3);
    EXPECT_EQ(enabledButtons(wizard()),
              juce::StringArray({"Activate", "Select Version", "Upgrade"}));
    // The catalogue is fetched twice in one run before the chosen image is downloaded, with the
    // spaces in its path percent-encoded.
    EXPECT_EQ(server->getRequests(),
              juce::StringArray({"GET /firmware.xml", "GET /firmware.xml",
                                 "GET /tessark/Tessark%206S%20VST%201.06.bin"}));
    EXPECT_FALSE(loadStepGuard);
    EXPECT_FALSE(wizardBusy);
}

TEST_F(FirmwareUpgradeComponentSelectFirmwareTest, EachRoadLeavesTheStepAndTheImageAsItShould)
{
    enum class Image
    {
        unchanged,
        cleared,
        chosenFile
    };

    const struct
    {
        const char* name;
        bool online;
        int productId;
        juce::StringArray rules;
        int versionDialogResult; // -1: the dialog must not come up
        const char* chosenFile;  // null: the chooser must not come up; empty: cancelled
        int step;
        Image image;
        const char* boxTitle;
        const char* boxText;
    } cases[] = {
        {"download fails",
         true,
         134,
         {"/tessark/Tessark 6S VST 1.06.bin=status:404"},
         1,
         nullptr,
         2,
         Image::cleared,
         "Firmware Download",
         "Could not download firmware file"},
        {"download breaks off",
         true,
         134,
         {"/tessark/Tessark 6S VST 1.06.bin=short:700"},
         1,
         nullptr,
         2,
         Image::cleared,
         "Firmware Download",
         "Could not download firmware file"},
        {"download of no known length",
         true,
         134,
         {"/tessark/Tessark 6S VST 1.06.bin=no-length"},
         1,
         nullptr,
         2,
         Image::cleared,
         "Firmware Download",
         "Could not download firmware file"},
        {"version dialog cancelled",
         true,
         134,
         {},
         0,
         nullptr,
         2,
         Image::unchanged,
         nullptr,
         nullptr},
        {"no entry for the product",
         true,
         135,
         {},
         -1,
         "Tessark 4S VST 1.05.bin",
         3,
         Image::chosenFile,
         nullptr,
         nullptr},
        {"server unavailable",
         true,
         134,
         {"/firmware.xml=status:500"},
         -1,
         "Tessark 6S Ambrel III 2.bin",
         3,
         Image::chosenFile,
         nullptr,
         nullptr},
        {"manual, file accepted",
         false,
         134,
         {},
         -1,
         "Tessark 6S VST 1.06.bin",
         3,
         Image::chosenFile,
         nullptr,
         nullptr},
        {"manual, chooser cancelled",
         false,
         134,
         {},
         -1,
         "",
         2,
         Image::unchanged,
         nullptr,
         nullptr},
        {"manual, name refused",
         false,
         110,
         {},
         -1,
         "Tessark 4S VST 1.05.bin",
         2,
         Image::unchanged,
         "Load File",
         "Not the matching firmware!"},
    };

    // Each case gets its own server, window and queued answers, and the window is dropped at the
    // end.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        dialogs.fileAnswers.clear();
        startServer(c.rules);
        open(c.online, c.productId);
        loadOldImage();
        // The handler is installed even when versionDialogResult is -1; the modal count checked
        // below then proves it never ran.
        answerVersionDialog(1, c.versionDialogResult);

        // Both null and empty queue an invalid File, which stands for a cancelled chooser; for
        // null the chooser must not come up at all, which the chooser count checks.
        const auto chosen = c.chosenFile == nullptr || juce::String(c.chosenFile).isEmpty()
                                ? juce::File()
                                : writeFile(makeImage(1500), c.chosenFile);
        dialogs.fileAnswers.push_back(chosen);

        clickSelect();

        const auto modal = dialogs.ofKind(Kind::modal);
        EXPECT_EQ(modal.size(), c.versionDialogResult >= 0 ? 1u : 0u);

        const auto choosers = dialogs.ofKind(Kind::openFile);
        ASSERT_EQ(choosers.size(), c.chosenFile != nullptr ? 1u : 0u);
        if (!choosers.empty())
        {
            EXPECT_EQ(choosers[0].title, "Choose The Firmware File");
            EXPECT_EQ(choosers[0].filePatterns, "*.bin");
            // The catalogue's own results are never shown: the chooser comes first.
            EXPECT_EQ(dialogs.shown.front().kind, Kind::openFile);
        }

        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), c.boxTitle != nullptr ? 1u : 0u);
        if (!boxes.empty())
        {
            EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ(boxes[0].title, c.boxTitle);
            EXPECT_EQ(boxes[0].message, c.boxText);
        }

        EXPECT_EQ(wizard().getCurrentStep(), c.step);
        // 600 is the old image from loadOldImage, 0 an engine cleared by a failed download, and
        // 1500 the chosen file written above.
        const size_t expectedSize = c.image == Image::unchanged ? 600
                                    : c.image == Image::cleared ? 0
                                                                : 1500;
        EXPECT_EQ(imageSize(), expectedSize);
        if (c.image == Image::chosenFile)
        {
            EXPECT_EQ(wizard().getUploadEngine().getFirmwareFile(), chosen);
        }
        EXPECT_FALSE(loadStepGuard);
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentSelectFirmwareTest, AutomaticModeChainsIntoUpgradeOnlyWhereItShould)
{
    const struct
    {
        const char* name;
        juce::StringArray rules;
        int versionDialogResult;
        bool upgradeRuns;
        size_t blocksWritten;
        const char* upgradeText;
    } cases[] = {
        {"downloaded", {}, 1, true, 4, nullptr},
        // The old image must not reach the device after a failed download.
        {"download fails",
         {"/tessark/Tessark 6S VST 1.06.bin=status:404"},
         1,
         true,
         0,
         "Firmware exception!"},
        {"version dialog cancelled", {}, 0, false, 0, nullptr},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        startServer(c.rules);
        SimUpgradeableDevice device(backend, unitInUpgradeMode());
        open(true);
        automaticMode = true;
        loadOldImage();
        // Opens the upgrade port up front so the Upgrade step that automatic mode chains into can
        // write to the device.
        wizard().getUploadEngine().openPorts(upgradePort);
        answerVersionDialog(1, c.versionDialogResult);

        clickSelect();
        automaticMode = false;

        // newer's 1541 bytes arrive as four blocks, compared against the padded image; after a
        // failed download no block is written, so the old 600-byte image never reaches the device.
        EXPECT_EQ((size_t) device.getBlocksWritten(), c.blocksWritten);
        if (c.blocksWritten > 0)
        {
            EXPECT_EQ(device.getImage(), padded(newer));
        }
        // The Upgrade step ends by going back to the start.
        EXPECT_EQ(wizard().getCurrentStep(), c.upgradeRuns ? -1 : 2);

        juce::StringArray texts;
        for (const auto& box : messageBoxes())
            texts.add(box.message);
        if (c.upgradeText != nullptr)
        {
            EXPECT_TRUE(texts.contains(c.upgradeText)) << texts.joinIntoString(" | ");
        }
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentSelectFirmwareTest, EscapeDuringTheDownloadCancelsItAndStopsTheChain)
{
    // An Escape pressed earlier in the wizard's life leaves abortRequested set; the next one
    // must still end a download.
    for (const bool escapedBefore : {false, true})
    {
        SCOPED_TRACE(escapedBefore ? "escaped before" : "first escape");
        dialogs.shown.clear();
        // The server stalls the image download, so only Escape can end it in time.
        startServer({"/tessark/Tessark 6S VST 1.06.bin=stall"});
        SimUpgradeableDevice device(backend, unitInUpgradeMode());
        open(true);
        if (escapedBefore)
            wizard().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        automaticMode = true;
        wizard().getUploadEngine().openPorts(upgradePort);
        // While the version dialog is up, a backend callback 300 ms later posts Escape to the
        // message thread, so the key arrives during the download.
        answerVersionDialog(1, 1,
                            [this]
                            {
                                backend.after(300,
                                              [this]
                                              {
                                                  juce::MessageManager::callAsync(
                                                      [this] {
                                                          wizard().keyPressed(juce::KeyPress(
                                                              juce::KeyPress::escapeKey));
                                                      });
                                              });
                            });

        // Measured on the real millisecond counter, since the stall is the server's and not the
        // backend's virtual time.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        clickSelect();
        automaticMode = false;

        // Well before the server's stall would have ended it.
        EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - start, 8000.0);
        ASSERT_EQ(messageBoxes().size(), 1u);
        EXPECT_EQ(messageBoxes()[0].message, "Could not download firmware file");
        // The chain stops at step 2 after the one download box, with nothing written to the
        // device.
        EXPECT_EQ(wizard().getCurrentStep(), 2);
        EXPECT_EQ(device.getBlocksWritten(), 0);
        window.reset();
    }
}

TEST_F(FirmwareUpgradeComponentSelectFirmwareTest, GuardKeepsASecondStartOutExceptInAutomaticMode)
{
    // The catalogue answer is delayed 400 ms so that the second click, posted at 100 ms, lands
    // while the first run waits.
    startServer({"/firmware.xml=delay:400"});
    open(true);

    // A second click while the first run waits for the catalogue does nothing.
    backend.after(100, [this] { juce::MessageManager::callAsync([this] { clickSelect(); }); });
    answerVersionDialog(0, 0);
    clickSelect();

    EXPECT_EQ(dialogs.ofKind(Kind::modal).size(), 1u);
    // Two catalogue requests are what a single run makes, as in the first test, so the second
    // click started nothing.
    EXPECT_EQ(server->countRequests("/firmware.xml"), 2);
    EXPECT_FALSE(loadStepGuard);

    // With the guard left set, only the automatic mode runs the step, and leaves it set.
    loadStepGuard = true;
    dialogs.shown.clear();
    clickSelect();
    // Outside automatic mode a set guard keeps the step from showing anything.
    EXPECT_TRUE(dialogs.shown.empty());

    automaticMode = true;
    clickSelect();
    automaticMode = false;
    EXPECT_EQ(dialogs.ofKind(Kind::modal).size(), 1u);
    // Automatic mode runs the step despite the guard and leaves the guard set.
    EXPECT_TRUE(loadStepGuard);
}
