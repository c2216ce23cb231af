/*
 * Tests the editor panel's commands end to end: send, connect, save, load, restore, help and
 * firmware upgrade. Simulated keyboards stand on the fixture's backend, and recorded dialogs with
 * scripted answers stand in for message boxes, file choosers and modal runs. Each test checks what
 * the panel shows, what the mapping service holds and what the keyboard received.
 */
#include "BinaryData.h"
#include "app/AboutComponent.h"
#include "app/DeviceSelectComponent.h"
#include "core/MappingTransfer.h"
#include "core/PresetTables.h"
#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "sim/SimKeyboard.h"
#include "tests/app/gui/EditorPanelFixture.h"
#include "tests/support/gui/ScreenInput.h"

namespace
{

using Kind = nerrow::test::ShownDialog::Kind;

constexpr const char* keyboard8S = "Tessark 8S (Ambrel III)";
constexpr const char* keyboard3S = "Tessark 3S (Ambrel III)";

class ContentComponentCommandsTest : public EditorPanelFixture
{
protected:
    // Works because ImageCache hands back the image it already cached for the same data, and Image
    // equality compares the shared pixel data.
    bool showsPicture(const char* data, int size) const
    {
        return picture().getKeyBedPicture().getImage() ==
               juce::ImageCache::getFromMemory(data, size);
    }

    std::vector<nerrow::test::ShownDialog> boxes() const
    {
        return dialogs.ofKind(Kind::messageBoxAsync);
    }

    // Exactly one warning box, with the title and message given; any further box fails the test.
    void expectOneBox(const juce::String& title, const juce::String& message) const
    {
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, title);
        EXPECT_EQ(shown[0].message, message);
        EXPECT_EQ(shown[0].icon, juce::MessageBoxIconType::WarningIcon);
    }

    juce::MouseEvent mouseAt(juce::Point<float> position) const
    {
        // A single click on the panel at the given point, with zero pressure, rotation and tilt
        // and equal timestamps.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                0.0f, 0.0f, 0.0f, 0.0f, 0.0f, panel.get(), panel.get(),
                                juce::Time(), position, juce::Time(), 1, false);
    }

    // The next run of the port chooser picks the item and ends with the given result; the
    // pick goes through the chooser's own "Connect" when the run is to be accepted.
    void answerChooser(const juce::String& item, int result)
    {
        // A run whose content is not a port chooser is answered with -1 and left untouched.
        dialogs.onRunModal = [this, item, result](juce::DialogWindow::LaunchOptions& options)
        {
            auto* chooser = dynamic_cast<DeviceSelectComponent*>(options.content.get());
            if (chooser == nullptr)
                return -1;
            // The panel reads the chooser after the run and deletes it itself.
            EXPECT_FALSE(options.content.willDeleteObject());
            EXPECT_EQ(options.componentToCentreAround, panel.get());
            EXPECT_TRUE(options.escapeKeyTriggersCloseButton);
            EXPECT_TRUE(options.useNativeTitleBar);
            EXPECT_FALSE(options.resizable);
            // The control found under an empty name is taken to be the chooser's ComboBox; the
            // item is matched by its text.
            auto& box = dynamic_cast<juce::ComboBox&>(nerrow::test::childControl(*chooser, {}));
            for (int i = 0; i < box.getNumItems(); ++i)
                if (box.getItemText(i) == item)
                    box.setSelectedItemIndex(i, juce::sendNotificationSync);
            // A result of 0 or less leaves the pick unconfirmed, so the panel sees a cancelled
            // run.
            if (result > 0)
                chooser->buttonClicked(
                    &dynamic_cast<juce::Button&>(nerrow::test::childControl(*chooser, "Connect")));
            return result;
        };
    }

    nerrow::test::TempFolder files;
};

} // namespace

TEST_F(ContentComponentCommandsTest, SendWithoutAKeyboardSaysNoDeviceSelected)
{
    // The product id set before the failed send must survive it, as the last check shows.
    service().setPid(135);
    makePanel();
    click(command("Send Data"));
    expectOneBox("Send Mapping", "No device selected");
    EXPECT_EQ(selectedDeviceName, "");
    EXPECT_EQ(service().getPid(), 135);
}

TEST_F(ContentComponentCommandsTest, SendFindsAKeyboardConnectedSinceStartAndSendsTheImage)
{
    makePanel();
    // Made after the panel, so the send itself has to find the keyboard.
    nerrow::sim::SimKeyboard keyboard(backend, keyboard8S);
    click(command("Send Data"));

    EXPECT_EQ(selectedDeviceName, keyboard8S);
    // The 8S has product id 137, model index 4, shown in the model box as id 5, one above the
    // index.
    EXPECT_EQ(service().getPid(), 137);
    EXPECT_EQ(modelBox().getSelectedId(), 5);
    EXPECT_EQ(modelBox().getText(), keyboard8S);
    EXPECT_TRUE(showsPicture(BinaryData::kbd8_png, BinaryData::kbd8_pngSize));

    expectOneBox("Send Mapping", "Done!");
    const auto transfers = keyboard.getTransfers();
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].error, "");
    EXPECT_EQ(transfers[0].productCode, 137);
    EXPECT_EQ(transfers[0].image, makeMappingImage());
}

TEST_F(ContentComponentCommandsTest, UserDefinedEditReachesTheKeyboardByteForByte)
{
    nerrow::sim::SimKeyboard keyboard(backend, keyboard8S);
    makePanel();
    choose(modeBox(), "7) User Defined (MCP)");
    select(5);
    choose(typeBox(), "2) CC");
    choose(channelBox(), "4");
    choose(numberBox(), numberBox().getItemText(20));
    const int number = numberBox().getSelectedValue();
    click(command("Send Data"));

    expectOneBox("Send Mapping", "Done!");
    const auto transfers = keyboard.getTransfers();
    ASSERT_EQ(transfers.size(), 1u);
    // The mode byte is the mode's index plus one.
    EXPECT_EQ(transfers[0].modeByte, DawMode::userDefined + 1);
    // The key bed (5 bytes), pedal rows 0 and 1 (6 each) and 2 and 3 (5 each) come first, then
    // five bytes of each User Defined row.
    const size_t row4 = 5 + 6 + 6 + 5 + 5 + 4 * 5;
    ASSERT_EQ(transfers[0].image.size(), 142u);
    EXPECT_EQ(transfers[0].image[row4 + 0], 0x1B);
    // 0xB3 is a Control Change status on channel 4, whose zero-based number is 3.
    EXPECT_EQ(transfers[0].image[row4 + 1], 0xB3);
    EXPECT_EQ(transfers[0].image[row4 + 2], number);
    EXPECT_EQ(transfers[0].image, makeMappingImage());
}

TEST_F(ContentComponentCommandsTest, SendKeepsAChosenNameWithoutLookingAgain)
{
    auto keyboard3 = std::make_unique<nerrow::sim::SimKeyboard>(backend, keyboard3S);
    makePanel();
    // A keyboard present when the panel is made is chosen at once.
    EXPECT_EQ(selectedDeviceName, keyboard3S);
    keyboard3 = nullptr;
    nerrow::sim::SimKeyboard keyboard8(backend, keyboard8S);
    // The send keeps the unplugged 3S's name and fails instead of switching to the 8S that is now
    // present.
    click(command("Send Data"));
    EXPECT_EQ(keyboard8.getFinishedTransferCount(), 0);
    expectOneBox("Send Mapping", juce::String(keyboard3S) + ": device does not exist");
}

TEST_F(ContentComponentCommandsTest, ConnectHandsTheChosenOutputToTheServiceAndAdoptsItsModel)
{
    nerrow::sim::SimKeyboard keyboard3(backend, keyboard3S);
    nerrow::sim::SimKeyboard keyboard8(backend, keyboard8S);
    makePanel();
    // With both keyboards present the panel starts on the 3S, product id 133.
    EXPECT_EQ(service().getPid(), 133);

    answerChooser(keyboard8S, 1);
    click(command("Connect"));
    const auto runs = dialogs.ofKind(Kind::modal);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].title, "Select your device");
    EXPECT_EQ(selectedDeviceName, keyboard8S);
    EXPECT_EQ(service().getPid(), 137);
    EXPECT_EQ(modelBox().getSelectedId(), 5);
    EXPECT_TRUE(showsPicture(BinaryData::kbd8_png, BinaryData::kbd8_pngSize));

    // The mapping now goes to the chosen 8S, and nothing reaches the 3S.
    ASSERT_TRUE(service().sendMapping().wasOk());
    EXPECT_EQ(keyboard8.getFinishedTransferCount(), 1);
    EXPECT_EQ(keyboard3.getFinishedTransferCount(), 0);
}

TEST_F(ContentComponentCommandsTest, CancelledConnectLeavesTheServicesOutputAsItWas)
{
    nerrow::sim::SimKeyboard keyboard3(backend, keyboard3S);
    nerrow::sim::SimKeyboard keyboard8(backend, keyboard8S);
    makePanel();
    answerChooser(keyboard8S, 0);
    click(command("Connect"));
    // The panel keeps the 3S it chose at start, yet the service has no output, since only a
    // confirmed connect or a send hands it one.
    EXPECT_EQ(selectedDeviceName, keyboard3S);
    EXPECT_EQ(service().getPid(), 133);
    EXPECT_EQ(service().sendMapping().getErrorMessage(), "No device selected");
}

TEST_F(ContentComponentCommandsTest, ConnectPreselectsAKeyboardConnectedSinceStart)
{
    makePanel();
    nerrow::sim::SimKeyboard keyboard(backend, keyboard8S);
    juce::String preselected;
    dialogs.onRunModal = [&preselected](juce::DialogWindow::LaunchOptions& options)
    {
        // Reads the chooser's box before the run is cancelled, so its text is what the panel
        // preselected.
        preselected =
            dynamic_cast<juce::ComboBox&>(nerrow::test::childControl(*options.content, {}))
                .getText();
        return 0;
    };
    click(command("Connect"));
    EXPECT_EQ(preselected, keyboard8S);
    // Even a cancelled run adopts the model of the name found.
    EXPECT_EQ(service().getPid(), 137);
}

TEST_F(ContentComponentCommandsTest, SaveAndLoadRoundTripAUserDefinedMapping)
{
    makePanel();
    choose(modeBox(), "7) User Defined (MCP)");
    select(5);
    choose(channelBox(), "9");
    const auto file = files.getFolder().getChildFile("mine.wrem");

    // Each chooser takes the next queued file as its answer.
    dialogs.fileAnswers.push_back(file);
    click(command("Save File"));
    ASSERT_TRUE(file.existsAsFile());

    // The channel and mode are changed after saving, so loading has something to restore.
    choose(channelBox(), "2");
    choose(modeBox(), "2) Cubase (MCP)");
    dialogs.fileAnswers.push_back(file);
    click(command("Load File"));

    EXPECT_TRUE(boxes().empty());
    const auto choosers = dialogs.ofKind(Kind::saveFile);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].title, "Save Mapping");
    EXPECT_EQ(choosers[0].filePatterns, "*.wrem");
    const auto openers = dialogs.ofKind(Kind::openFile);
    ASSERT_EQ(openers.size(), 1u);
    EXPECT_EQ(openers[0].title, "Load Mapping");
    EXPECT_EQ(openers[0].filePatterns, "*.wrem");

    EXPECT_EQ(modeBox().getSelectedItemIndex(), DawMode::userDefined);
    EXPECT_EQ(modeBox().getSelectedId(), 7);
    EXPECT_EQ(modelBox().getSelectedItemIndex(), 0);
    EXPECT_EQ(panel->getSelectedControl(), &control(5));
    EXPECT_EQ(shown(channelBox()), (Shown{"9", true}));
    // The low nibble of the row's second byte holds the channel minus one: channel 9 gives 8; row
    // 4 is the row of control 5.
    EXPECT_EQ(userDefinedTable[4][1] & 0x0F, 8);
}

TEST_F(ContentComponentCommandsTest, CancelledFileChoosersChangeNothing)
{
    makePanel();
    select(31);
    const auto before = service().getCurrentMapping().getTree().toXmlString();
    click(command("Save File"));
    click(command("Load File"));
    // With no queued file answers both choosers are shown and cancelled, and no message box
    // follows.
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(service().getCurrentMapping().getTree().toXmlString(), before);
}

TEST_F(ContentComponentCommandsTest, FailedSaveIsReported)
{
    makePanel();
    const auto blocker = files.getFolder().getChildFile("not-a-folder");
    // A plain file where a folder should be makes the chosen path impossible to write.
    ASSERT_TRUE(blocker.replaceWithText("x"));
    dialogs.fileAnswers.push_back(blocker.getChildFile("mine.wrem"));
    click(command("Save File"));
    expectOneBox("Save Mapping", "Failed to write mapping file");
}

TEST_F(ContentComponentCommandsTest, RejectedLoadIsReportedAndKeepsTheMapping)
{
    makePanel();
    select(32);
    choose(optionBox(), "by loosening");
    const auto before = service().getCurrentMapping().getTree().toXmlString();
    const auto imageBefore = makeMappingImage();

    const auto notAMapping = files.getFolder().getChildFile("notes.wrem");
    ASSERT_TRUE(notAMapping.replaceWithText("these are not the notes you are looking for"));
    dialogs.fileAnswers.push_back(notAMapping);
    click(command("Load File"));

    const auto reports = boxes();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].title, "Load Mapping");
    // Only that some reason is given is checked; its wording is left to the loader.
    EXPECT_NE(reports[0].message, "");
    EXPECT_EQ(service().getCurrentMapping().getTree().toXmlString(), before);
    // Both the tree and the bytes that would be sent must stay as they were.
    EXPECT_EQ(makeMappingImage(), imageBefore);
    EXPECT_EQ(shown(optionBox()), (Shown{"by loosening", true}));
}

TEST_F(ContentComponentCommandsTest, RestoreKeyResetsTheCurrentModeButNotTheKeyBedInProTools)
{
    makePanel();
    select(31);
    choose(numberBox(), "+2");
    controlTree(1).setProperty("value", 99, nullptr);

    // The letter arrives in either case, with any modifier.
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('r')));
    // Restoring sets the key bed back to its default record, whose second byte is 8.
    EXPECT_EQ(pianoRecord, (KeyBedRecord{0x90, 0x08, 0x08, 0x00, 0xF0}));
    EXPECT_EQ(shown(numberBox()), (Shown{"0", true}));
    // A control's changed value returns to 50 on restore.
    EXPECT_EQ((int) controlTree(1)["value"], 50);

    choose(numberBox(), "+3");
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('R', juce::ModifierKeys::ctrlModifier, 'R')));
    // Ctrl with a capital R undoes "+3" just as the plain key undid "+2".
    EXPECT_EQ(pianoRecord[1], 8);

    choose(modeBox(), "6) Pro Tools (HUI)");
    choose(numberBox(), "+2");
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('R')));
    // In Pro Tools mode the key bed is not restored: the "+2" shift stays, 8 + 2 = 10.
    EXPECT_EQ(pianoRecord[1], 10);
    EXPECT_EQ(shown(numberBox()), (Shown{"+2", true}));
}

TEST_F(ContentComponentCommandsTest, HelpKeyAndLogoOpenTheAboutBoxButTheBannerDoesNot)
{
    makePanel();
    int opened = 0;
    dialogs.onLaunchAsync = [&opened](juce::DialogWindow::LaunchOptions& options)
    {
        ++opened;
        EXPECT_EQ(options.dialogTitle, "About " NERROW_PRODUCT_NAME);
        EXPECT_NE(dynamic_cast<AboutComponent*>(options.content.get()), nullptr);
        EXPECT_TRUE(options.escapeKeyTriggersCloseButton);
        EXPECT_FALSE(options.useNativeTitleBar);
        EXPECT_FALSE(options.resizable);
        // The dialog owns the box and deletes it when it closes; it takes its own place.
        EXPECT_TRUE(options.content.willDeleteObject());
        EXPECT_EQ(options.componentToCentreAround, nullptr);
    };

    // F1 is not consumed either: keyPressed returns false even though the box opens.
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress(juce::KeyPress::F1Key)));
    EXPECT_EQ(opened, 1);
    panel->mouseDown(mouseAt({50.0f, 20.0f}));
    EXPECT_EQ(opened, 2);
    // Clicks at x 400 and at x 33 open nothing, so only the first click counts.
    panel->mouseDown(mouseAt({400.0f, 20.0f}));
    panel->mouseDown(mouseAt({33.0f, 20.0f}));
    EXPECT_EQ(opened, 2);
    // Escape opens nothing and is not consumed.
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
}

TEST_F(ContentComponentCommandsTest, FirmwareUpgradeRunsTheWizardForTheKeyboardOnlyAfterTheWarning)
{
    // The wizard's window goes on the desktop before its run.
    nerrow::test::setUpDisplay();
    nerrow::sim::SimKeyboard keyboard(backend, keyboard8S);
    makePanel();
    int wizardProduct = 0;
    dialogs.onRunModalWindow = [&wizardProduct](juce::DialogWindow& window)
    {
        if (auto* wizard =
                dynamic_cast<quorvale::FirmwareUpgradeComponent*>(window.getContentComponent()))
            wizardProduct = wizard->getCurrentProductId();
        return 0;
    };

    // The first answer declines the warning, so the first click never runs the wizard; the second
    // accepts.
    dialogs.okCancelAnswers = {false, true};
    click(command("Firmware Upgrade"));
    ASSERT_EQ(dialogs.ofKind(Kind::okCancelBox).size(), 1u);
    EXPECT_EQ(dialogs.ofKind(Kind::okCancelBox)[0].title, "Firmware Upgrader about to start");
    EXPECT_TRUE(dialogs.ofKind(Kind::modal).empty());

    click(command("Firmware Upgrade"));
    EXPECT_EQ(dialogs.ofKind(Kind::modal).size(), 1u);
    // The wizard runs for the connected 8S's product id.
    EXPECT_EQ(wizardProduct, 137);
}
