/*
 * Tests the firmware upgrade wizard component without running an upload. It covers the fixed
 * layout, how the current step drives the enabled buttons and the progress value, which shared
 * mode flags construction resets, how service keys and the status line build the window title, and
 * the F1 about box. The fixture's shared flags, such as automaticMode, repeatMode and
 * finishedRuns, are set and read directly between calls, so several tests rely on the order of
 * their steps.
 */
#include "core/ProductCatalogue.h"
#include "tests/firmware/gui/WizardFixture.h"
#include "tests/support/gui/FindChild.h"

using namespace quorvale;
using quorvale::test::WizardFixture;
using Kind = nerrow::test::ShownDialog::Kind;
using nerrow::test::findChild;

namespace
{

class FirmwareUpgradeComponentTest : public WizardFixture
{
protected:
    // Fails the test if keyPressed reports the key as consumed; every key sent through this
    // helper, handled or not, is expected to return false.
    static void press(FirmwareUpgradeComponent& wizard, int keyCode)
    {
        EXPECT_FALSE(wizard.keyPressed(juce::KeyPress(keyCode))) << "no key counts as used";
    }
};

} // namespace

TEST_F(FirmwareUpgradeComponentTest, ChildrenSitAtTheirFixedPlaces)
{
    FirmwareUpgradeComponent wizard(134, false);
    ASSERT_EQ(wizard.getBounds(), juce::Rectangle<int>(0, 0, 514, 464));

    // Each child is found by its text. Step buttons sit on a 96-pixel pitch from x 17 (17 + 3 × 96
    // = 305 for Load File, 17 + 4 × 96 = 401 for Upgrade), and row labels on a 56-pixel pitch from
    // y 130, so Step 5: lands at 130 + 5 × 56 = 410.
    const struct
    {
        const char* text;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {"Upgrade Progress", {0, 10, 514, 20}},
        {"Step 1", {17, 66, 90, 20}},
        {"Step 5", {401, 66, 90, 20}},
        {"Connect", {17, 92, 90, 20}},
        {"Load File", {305, 92, 90, 20}},
        {"Upgrade", {401, 92, 90, 20}},
        {"Step 1:", {17, 130, 70, 20}},
        {"Note:", {17, 186, 70, 20}},
        {"Step 2:", {17, 242, 70, 20}},
        {"Step 5:", {17, 410, 70, 20}},
        {"Click \"Upgrade\" to start the file upload process.", {93, 410, 407, 50}},
    };

    for (const auto& c : cases)
    {
        auto* child = findChild(wizard, c.text);
        ASSERT_NE(child, nullptr) << c.text;
        EXPECT_EQ(child->getBounds(), c.bounds) << c.text;
    }
}

TEST_F(FirmwareUpgradeComponentTest, CurrentStepDecidesButtonsAndProgress)
{
    FirmwareUpgradeComponent wizard(134, true);
    const juce::StringArray all{"Connect", "Enter", "Activate", "Select Version", "Upgrade"};
    // A new wizard with no step set enables Connect alone, the same as step -1 below.
    EXPECT_EQ(enabledButtons(wizard), juce::StringArray({"Connect"}));

    // clang-format off
    const struct
    {
        int step;
        int enabled;
        double progress;
    } cases[] = {
        {0,  2, 0.2},
        {1,  3, 0.4},
        {2,  4, 0.6},
        {3,  5, 0.8},
        {4,  5, 1.0},
        {5,  0, 1.2},
        {-1, 1, 0.0},
        {-7, 1, 0.0},
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.step);
        wizard.setCurrentStep(c.step);
        juce::StringArray expected(all);
        // Keeps the first `enabled` names of all. Step s enables s + 2 buttons, up to five, so
        // step 1 gives Connect, Enter and Activate. Step 5 gives none, and any negative step gives
        // Connect alone.
        expected.removeRange(c.enabled, all.size());
        EXPECT_EQ(enabledButtons(wizard), expected);
        // Progress is (step + 1) / 5 on the clamped step: 2 gives 0.6, 5 gives 1.2, and -7, stored
        // as -1, gives 0.0.
        EXPECT_DOUBLE_EQ(wizard.getProgress(), c.progress);
        // The stored step is clamped into -1..5, so -7 reads back as -1.
        EXPECT_EQ(wizard.getCurrentStep(), juce::jlimit(-1, 5, c.step));
    }

    // A step that clears the busy state and leaves the step alone leaves every button enabled.
    wizard.setBusy(true);
    // setBusy mirrors its argument into the shared wizardBusy flag, and while it is set no button
    // is enabled.
    EXPECT_TRUE(wizardBusy);
    EXPECT_EQ(enabledButtons(wizard), juce::StringArray());
    wizard.setBusy(false);
    // The last step set was -7, stored as -1, which on its own would enable only Connect.
    EXPECT_EQ(enabledButtons(wizard), all);
}

TEST_F(FirmwareUpgradeComponentTest, ReachingTheLastStepCountsARunOnlyInAutomaticMode)
{
    FirmwareUpgradeComponent wizard(134, true);
    wizard.setCurrentStep(4);
    EXPECT_EQ(finishedRuns, 0);

    automaticMode = true;
    // Stepping back first makes the next call a fresh arrival at step 4, and that arrival is what
    // the count checks.
    wizard.setCurrentStep(3);
    wizard.setCurrentStep(4);
    EXPECT_EQ(finishedRuns, 1);
}

TEST_F(FirmwareUpgradeComponentTest, ConstructionResetsAllButTheTwoServiceModes)
{
    automaticMode = true; // the wizard's Connect step runs before its window exists
    repeatMode = true;
    tolerantMode = true;
    // Each flag starts opposite to what construction leaves, so every check below shows either a
    // reset or a kept value.
    acceptAnyProduct = false;
    abortRequested = true;
    finishedRuns = 7;
    specialFamilySelected = 0;

    {
        FirmwareUpgradeComponent wizard(186, true);
        EXPECT_TRUE(automaticMode);
        EXPECT_TRUE(repeatMode);
        EXPECT_FALSE(tolerantMode);
        EXPECT_TRUE(acceptAnyProduct);
        EXPECT_FALSE(abortRequested);
        EXPECT_EQ(finishedRuns, 0);
        EXPECT_EQ(specialFamilySelected, 1);
        EXPECT_FALSE(bootLoaderProduct);
        EXPECT_EQ(upgradeToolPath, "resources\\Assets\\tools\\win\\blhost.exe");
    }

    // The boot-loader product is never upgraded automatically; the catalogue flag stays as set.
    FirmwareUpgradeComponent bootLoaded(2054, false);
    EXPECT_FALSE(automaticMode);
    EXPECT_TRUE(bootLoaderProduct);
    // Product 2054 leaves specialFamilySelected at 0, where product 186 above set it to 1.
    EXPECT_EQ(specialFamilySelected, 0);
    EXPECT_EQ(enabledButtons(bootLoaded), juce::StringArray({"Connect"}));
}

TEST_F(FirmwareUpgradeComponentTest, TitlesInEachServiceMode)
{
    auto window = makeWindow(134, true);
    auto& wizard = window->getWizard();
    EXPECT_EQ(window->getName(), "FIRMWARE UPGRADE");

    // Each row either presses a service key or sets the status line, then checks the title. Rows
    // depend on the modes left by earlier rows. The repeat key leaves the title unchanged, and
    // [0/20] first shows at the next rebuild after repeat mode is on. A non-empty status appends
    // ": " and its text; an empty one appends nothing.
    const struct
    {
        int key; // 0: no key, the status line is set instead
        juce::String status;
        const char* title;
    } steps[] = {
        {0, "(3)", "Firmware Upgrade: (3)"},
        {0, "", "Firmware Upgrade"},
        {FirmwareUpgradeComponent::manualKey, {}, "Firmware Upgrade [M]"},
        {FirmwareUpgradeComponent::manualKey, {}, "Firmware Upgrade"},
        {FirmwareUpgradeComponent::tolerantKey, {}, "Firmware Upgrade."},
        {FirmwareUpgradeComponent::manualKey, {}, "Firmware Upgrade.. [M]"},
        {0, "x", "Firmware Upgrade.: x"},
        {FirmwareUpgradeComponent::repeatKey, {}, "Firmware Upgrade.: x"},
        {FirmwareUpgradeComponent::tolerantKey, {}, "Firmware Upgrade"},
        {FirmwareUpgradeComponent::manualKey, {}, "Firmware Upgrade[0/20]"},
        {FirmwareUpgradeComponent::manualKey, {}, "Firmware Upgrade[0/20] [M]"},
        {FirmwareUpgradeComponent::tolerantKey, {}, "Firmware Upgrade."},
        {0, "y", "Firmware Upgrade[0/20]: y"},
    };

    for (const auto& step : steps)
    {
        if (step.key != 0)
            press(wizard, step.key);
        else
            wizard.setStatus(step.status);
        EXPECT_EQ(window->getName(), step.title);
    }
    // The repeat key was pressed exactly once, so repeat mode is on.
    EXPECT_TRUE(repeatMode);
    // The manual key was pressed five times from an online start, so the wizard ends offline.
    EXPECT_FALSE(wizard.isOnline());

    // Escape stops the repetition and whatever waits, and never closes the wizard.
    press(wizard, juce::KeyPress::escapeKey);
    EXPECT_FALSE(repeatMode);
    EXPECT_TRUE(abortRequested);
    // Pressing the repeat key again clears the pending abort request.
    press(wizard, FirmwareUpgradeComponent::repeatKey);
    EXPECT_FALSE(abortRequested);
    EXPECT_TRUE(window->isOnDesktop());
}

TEST_F(FirmwareUpgradeComponentTest, ServiceKeysToggleInEitherLetterCaseButNotWithAModifier)
{
    FirmwareUpgradeComponent wizard(134, true);
    const int keys[] = {FirmwareUpgradeComponent::automaticKey, FirmwareUpgradeComponent::repeatKey,
                        FirmwareUpgradeComponent::manualKey, FirmwareUpgradeComponent::tolerantKey,
                        FirmwareUpgradeComponent::anyProductKey};
    const auto modes = [&wizard]
    {
        return std::vector<bool>{automaticMode, repeatMode, wizard.isOnline(), tolerantMode,
                                 acceptAnyProduct};
    };
    // atStart and toggled differ in every entry, so one press of each key must flip all five
    // modes.
    const std::vector<bool> atStart{false, false, true, false, true};
    const std::vector<bool> toggled{true, true, false, true, false};
    ASSERT_EQ(modes(), atStart);

    // X11 gives a letter key's code in lower case, Windows in upper case.
    for (const int key : keys)
        press(wizard, (int) juce::CharacterFunctions::toLowerCase((juce::juce_wchar) key));
    EXPECT_EQ(modes(), toggled);

    // With Ctrl held, the keys are not consumed and change no mode.
    for (const int key : keys)
        EXPECT_FALSE(wizard.keyPressed(juce::KeyPress(key, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ(modes(), toggled);

    for (const int key : keys)
        press(wizard, key);
    EXPECT_EQ(modes(), atStart);
}

TEST_F(FirmwareUpgradeComponentTest, ChosenDeviceSetsProductTitleAndFirstStep)
{
    auto window = makeWindow(134, true);
    auto& wizard = window->getWizard();

    // deviceChosen accepts product 137, switches the wizard to it at step 0 with Connect and Enter
    // enabled, and titles the window with the catalogue name.
    EXPECT_TRUE(wizard.deviceChosen(137));
    EXPECT_EQ(window->getName(), "Firmware Upgrade: Tessark 8S (Ambrel III)");
    EXPECT_EQ(wizard.getCurrentProductId(), 137);
    EXPECT_EQ(wizard.getCurrentStep(), 0);
    EXPECT_EQ(enabledButtons(wizard), juce::StringArray({"Connect", "Enter"}));

    // The engine made before a product change follows the change.
    auto& engine = wizard.getUploadEngine();
    wizard.setProductId(94);
    EXPECT_EQ(engine.getProductId(), 94);
    // setProductId reaches the engine but does not retitle the window, which keeps the name from
    // deviceChosen.
    EXPECT_EQ(window->getName(), "Firmware Upgrade: Tessark 8S (Ambrel III)");
}

TEST_F(FirmwareUpgradeComponentTest, F1ShowsTheAboutBox)
{
    FirmwareUpgradeComponent wizard(134, true);
    press(wizard, juce::KeyPress::F1Key);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& about = dialogs.shown[0];
    EXPECT_EQ(about.kind, Kind::messageBox);
    EXPECT_EQ(about.icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ(about.title, "\n\nQuorvale Firmware Upgrader\n\nV1.57  Build B7");
    EXPECT_TRUE(about.message.startsWith("\n\n \n"));
    EXPECT_TRUE(about.message.contains("2018-2022"));
    EXPECT_EQ(about.buttons, juce::StringArray({"OK"}));
}
