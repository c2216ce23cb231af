#include "tests/e2e/FirmwareUpgradeRoad.h"

using nerrow::test::expectedLogImage;
using nerrow::test::firmwareImage;
using nerrow::test::SpawnedProcess;
using nerrow::test::stepButtonAt;
using nerrow::test::waitUntil;

// The file choosers of the simulated build as a person uses them, with the desktop's dialog and
// with the program's own path box where the desktop has none: a path typed over the proposal is
// the file taken, a path that names no file is refused and changes nothing, and a mapping saved
// under a bare name is listed and loaded under the name with its extension.
namespace
{

const juce::String fileNotFound = "^File Not Found$";
const juce::String firmwareChooser = "Choose The Firmware File";

// The text of the editor's mode box.
const juce::Rectangle<int> modeTextArea{50, 411, 140, 16};

class FileDialogsInTheEditor : public nerrow::test::DesktopTest
{
protected:
    FileDialogsInTheEditor() : DesktopTest("files") {}

    // The program's home folder is the test's, so that the choosers start there.
    void start(bool withDesktopFileDialog)
    {
        juce::StringPairArray environment;
        environment.set("HOME", home.getFolder().getFullPathName());
        program = startSimulatedBuild(environment, withDesktopFileDialog);
        editor = waitForMainWindow(*program);
        ASSERT_TRUE(editor.isNotEmpty());
    }

    juce::Image modeText() const { return desktop->capture(editor, modeTextArea); }

    bool modeTextIs(const juce::Image& expected) const
    {
        return nerrow::test::samePixels(modeText(), expected);
    }

    // Another mode, two down the list.
    void chooseAnotherMode()
    {
        const auto before = modeText();
        const int windows = visibleWindows(*program);
        ASSERT_TRUE(openList(*program, editor, nerrow::test::modeBoxAt)) << "no list opened";
        pressWhenFocused(editor, "Down", 2);
        pressWhenFocused(editor, "Return");
        ASSERT_TRUE(waitUntil([&] { return visibleWindows(*program) == windows; }))
            << "the list stayed";
        ASSERT_TRUE(waitUntil([&] { return !modeTextIs(before); })) << "the mode stayed";
    }

    juce::String waitForProgramWindow(const juce::String& pattern) const
    {
        return waitForWindow(*program, pattern);
    }

    bool gone(const juce::String& pattern) const
    {
        return waitUntil([&]
                         { return desktop->findWindows(pattern, program->getPid()).isEmpty(); });
    }

    nerrow::test::TempFolder home;
    std::unique_ptr<SpawnedProcess> program;
    juce::String editor;
};

class FileDialogsInTheWizard : public nerrow::test::FirmwareUpgradeRoad
{
protected:
    void SetUp() override
    {
        FirmwareUpgradeRoad::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // No catalogue entry: the wizard asks for a local file.
        server.writeFile("firmware.xml", "<firmwares/>");
        ASSERT_TRUE(good.replaceWithData(goodImage.getData(), goodImage.getSize()));
        const auto shortImage = firmwareImage(100);
        ASSERT_TRUE(tooShort.replaceWithData(shortImage.getData(), shortImage.getSize()));
    }

    // A message box of the program titled as the wizard, once it is up.
    juce::String waitForBoxTitledAsTheWizard() const
    {
        juce::String box;
        waitUntil(
            [&]
            {
                for (const auto& window :
                     desktop->findWindows("^Firmware Upgrade$", program->getPid()))
                    if (window != wizard)
                        box = window;
                return box.isNotEmpty();
            },
            nerrow::test::appearTimeoutMs);
        return box;
    }

    nerrow::test::TempFolder files;
    const juce::MemoryBlock goodImage = firmwareImage(2 * 512 + 33, 5);
    const juce::File good = files.getChildFile("halvet_pro_ex_3.00.bin");
    const juce::File tooShort = files.getChildFile("halvet_pro_ex_0.01.bin");
    const juce::File missing = files.getChildFile("halvet_pro_ex_9.99.bin");
};

} // namespace

// With the desktop's dialog: a mapping saved as "name" is "name.wrem", the one file Load File's
// list shows in that folder; a missing path typed there is refused, asked again, and cancelled
// with the mapping as it was; the listed file then loads the saved mapping.
TEST_F(FileDialogsInTheEditor, TheDesktopDialogSavesWithTheExtensionListsItAndRefusesNoFile)
{
    ASSERT_TRUE(home.getChildFile("notes.txt").replaceWithText("not a mapping"));
    start(true);
    ASSERT_FALSE(HasFatalFailure());
    const auto savedMode = modeText();

    clickWhenReady(editor, nerrow::test::saveAt);
    answerFileDialog("Save Mapping", home.getChildFile("name"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntil([&] { return home.getChildFile("name.wrem").existsAsFile(); }))
        << "no name.wrem";
    EXPECT_FALSE(home.getChildFile("name").exists());

    chooseAnotherMode();
    ASSERT_FALSE(HasFatalFailure());
    const auto otherMode = modeText();

    clickWhenReady(editor, nerrow::test::loadAt);
    answerFileDialog("Load Mapping", home.getChildFile("missing.wrem"));
    ASSERT_FALSE(HasFatalFailure());
    const auto refusal = waitForProgramWindow(fileNotFound);
    ASSERT_TRUE(refusal.isNotEmpty()) << "the missing file was not refused";
    screenshot("refused-mapping");
    pressWhenFocused(refusal, "Return");
    const auto again = desktop->waitForWindow("^Load Mapping$");
    ASSERT_TRUE(again.isNotEmpty()) << "the dialog was not asked again";
    const auto againProgram = desktop->processOf(again);
    pressWhenFocused(again, "Escape");
    waitForFileDialogToEnd("Load Mapping", againProgram);
    ASSERT_FALSE(HasFatalFailure());
    // The dialog covered the editor: until the program has repainted there, the screen still
    // shows what the dialog left, which on a busy machine can be a while.
    EXPECT_TRUE(waitUntil([&] { return modeTextIs(otherMode); })) << "the mapping changed";

    // The dialog starts in the home folder, where the one mapping listed is highlighted.
    clickWhenReady(editor, nerrow::test::loadAt);
    const auto dialog = desktop->waitForWindow("^Load Mapping$");
    ASSERT_TRUE(dialog.isNotEmpty()) << "no Load Mapping dialog";
    ASSERT_TRUE(desktop->waitUntilSettled(dialog));
    screenshot("listed");
    pressWhenFocused(dialog, "Return");
    EXPECT_TRUE(waitUntil([&] { return modeTextIs(savedMode); })) << "the mapping did not load";
}

// The program's own path box takes the keys when it opens, its proposal selected: typed paths
// with nothing clicked are the files saved and loaded, and one that names no file is refused
// while the box stays open on it.
TEST_F(FileDialogsInTheEditor, ThePathBoxTakesTheTypedPathWithNothingClicked)
{
    start(false);
    ASSERT_FALSE(HasFatalFailure());
    const auto savedMode = modeText();

    clickWhenReady(editor, nerrow::test::saveAt);
    const auto saveBox = waitForProgramWindow("^Save Mapping$");
    ASSERT_TRUE(saveBox.isNotEmpty()) << "no path box";
    ASSERT_TRUE(desktop->waitUntilSettled(saveBox));
    screenshot("path-box");
    typeWhenFocused(saveBox, home.getChildFile("typed").getFullPathName());
    pressWhenFocused(saveBox, "Return");
    ASSERT_TRUE(waitUntil([&] { return home.getChildFile("typed.wrem").existsAsFile(); }))
        << "not saved as typed";

    chooseAnotherMode();
    ASSERT_FALSE(HasFatalFailure());

    clickWhenReady(editor, nerrow::test::loadAt);
    const auto loadBox = waitForProgramWindow("^Load Mapping$");
    ASSERT_TRUE(loadBox.isNotEmpty()) << "no path box";
    typeWhenFocused(loadBox, home.getChildFile("missing.wrem").getFullPathName());
    pressWhenFocused(loadBox, "Return");
    const auto refusal = waitForProgramWindow(fileNotFound);
    ASSERT_TRUE(refusal.isNotEmpty()) << "the missing file was not refused";
    screenshot("path-box-refused");
    pressWhenFocused(refusal, "Return");
    ASSERT_TRUE(
        waitUntil([&] { return desktop->findWindows(fileNotFound, program->getPid()).isEmpty(); }));
    // Still open, on the refused path, which the next one typed replaces.
    typeWhenFocused(loadBox, home.getChildFile("typed.wrem").getFullPathName());
    pressWhenFocused(loadBox, "Return");
    EXPECT_TRUE(waitUntil([&] { return modeTextIs(savedMode); })) << "the mapping did not load";
}

// A missing firmware path is refused, asked again and cancelled with the step as it was, and a
// file named then is the one taken.
TEST_F(FileDialogsInTheWizard, AMissingFirmwarePathIsRefusedAndTheStepStaysAsACancelLeavesIt)
{
    start();
    openWizardAndActivate();
    ASSERT_FALSE(HasFatalFailure());
    const auto upgradeDisabled = stepButton(wizard, 4);

    clickWhenReady(wizard, stepButtonAt(3));
    answerFileDialog(firmwareChooser, missing);
    ASSERT_FALSE(HasFatalFailure());
    const auto refusal = waitForWindow(fileNotFound);
    ASSERT_TRUE(refusal.isNotEmpty()) << "the missing file was not refused";
    screenshot("refused-firmware");
    pressWhenFocused(refusal, "Return");
    const auto again = desktop->waitForWindow("^" + firmwareChooser + "$");
    ASSERT_TRUE(again.isNotEmpty()) << "the dialog was not asked again";
    const auto againProgram = desktop->processOf(again);
    pressWhenFocused(again, "Escape");
    waitForFileDialogToEnd(firmwareChooser, againProgram);
    ASSERT_FALSE(HasFatalFailure());
    // As in the editor: the wizard shows its buttons again only once it has repainted there.
    EXPECT_TRUE(
        waitUntil([&] { return nerrow::test::samePixels(stepButton(wizard, 4), upgradeDisabled); }))
        << "Upgrade was enabled";

    clickWhenReady(wizard, stepButtonAt(3));
    answerFileDialog(firmwareChooser, good);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitUntilStepButtonChanges(wizard, 4, upgradeDisabled)) << "the file was not taken";
}

// A file too short to be an image fails the upgrade and leaves the unit in upgrade mode. Back at
// Connect, the preselected keyboard confirmed brings the question to let units leave upgrade
// mode; once the unit has, it is taken and upgraded again without closing the wizard.
TEST_F(FileDialogsInTheWizard, AUnitLeftInUpgradeModeByAFailedUpgradeIsUpgradedAgain)
{
    start();
    openWizardAndActivate();
    ASSERT_FALSE(HasFatalFailure());
    const auto upgradeDisabled = stepButton(wizard, 4);

    clickWhenReady(wizard, stepButtonAt(3));
    answerFileDialog(firmwareChooser, tooShort);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntilStepButtonChanges(wizard, 4, upgradeDisabled)) << "the file was not taken";
    clickWhenReady(wizard, stepButtonAt(4));
    const auto failure = waitForWindow("^Firmware Upgrade Error$");
    ASSERT_TRUE(failure.isNotEmpty()) << "no error box";
    screenshot("failed");
    pressWhenFocused(failure, "Return");

    clickWhenReady(wizard, stepButtonAt(0));
    const auto dialog = waitForWindow("^Choose Your Quorvale Device$");
    ASSERT_TRUE(dialog.isNotEmpty()) << "no device dialog";
    clickWhenReady(dialog, inDialog(dialog, nerrow::test::dialogOkAt));
    const auto question = waitForBoxTitledAsTheWizard();
    ASSERT_TRUE(question.isNotEmpty()) << "no question about units in upgrade mode";
    screenshot("leave-question");
    pressWhenFocused(question, "Return");
    ASSERT_TRUE(waitUntil([&] { return logLines(" upgradeable image ").size() == 1; }))
        << "the unit did not leave upgrade mode";

    connectEnterAndActivate();
    ASSERT_FALSE(HasFatalFailure());
    clickWhenReady(wizard, stepButtonAt(3));
    answerFileDialog(firmwareChooser, good);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntilStepButtonChanges(wizard, 4, upgradeDisabled)) << "the file was not taken";
    EXPECT_EQ(upgrade(), expectedLogImage(goodImage));
}

// The path box of the firmware step takes the keys when it opens: a missing path typed with
// nothing clicked is refused in the box, and the path typed over it is the image written.
TEST_F(FileDialogsInTheWizard, ThePathBoxTakesTheTypedFirmwarePathWithNothingClicked)
{
    start(false);
    openWizardAndActivate();
    ASSERT_FALSE(HasFatalFailure());
    const auto upgradeDisabled = stepButton(wizard, 4);

    clickWhenReady(wizard, stepButtonAt(3));
    const auto box = waitForWindow("^" + firmwareChooser + "$");
    ASSERT_TRUE(box.isNotEmpty()) << "no path box";
    typeWhenFocused(box, missing.getFullPathName());
    pressWhenFocused(box, "Return");
    const auto refusal = waitForWindow(fileNotFound);
    ASSERT_TRUE(refusal.isNotEmpty()) << "the missing file was not refused";
    pressWhenFocused(refusal, "Return");
    ASSERT_TRUE(
        waitUntil([&] { return desktop->findWindows(fileNotFound, program->getPid()).isEmpty(); }));
    typeWhenFocused(box, good.getFullPathName());
    pressWhenFocused(box, "Return");
    ASSERT_TRUE(waitUntilStepButtonChanges(wizard, 4, upgradeDisabled)) << "the file was not taken";
    EXPECT_EQ(upgrade(), expectedLogImage(goodImage));
}
