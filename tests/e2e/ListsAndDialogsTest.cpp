#include "tests/e2e/DesktopTest.h"
#include "tests/e2e/ProgramLayout.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <tuple>

using nerrow::test::dialogListAt;
using nerrow::test::dialogOkAt;
using nerrow::test::firmwareUpgradeAt;
using nerrow::test::SpawnedProcess;
using nerrow::test::stepButtonAt;
using nerrow::test::waitUntil;

// The simulated build's lists and dialogs as a person uses them, with the window manager the
// scripts install and with none: a list opened by a click stays open until an item is chosen, and
// a dialog of the wizard stays in front of the wizard whatever is clicked behind it.
namespace
{

const juce::String devicePattern = "^Choose Your Quorvale Device$";

// A person who opens a list after a while of doing nothing: the window manager's answer to the
// click then comes late enough to reach the program after the list has opened, which is when it
// used to close the list.
constexpr int idleMs = 3000;
constexpr int opensPerList = 20;

// Where a person clicks to open each kind of list (the rest is in ProgramLayout.h).
struct ListKind
{
    const char* name;
    juce::Point<int> at; // in the editor, or in the device dialog's panel
    bool inDeviceDialog;
    bool forAControl; // a control's setting: the list opens once a control is selected
};

const ListKind modeList{"mode", {145, 419}, false, false};
const ListKind settingList{"setting", {470, 419}, false, true};
const ListKind modelList{"model", {847, 27}, false, false};
const ListKind wizardList{"wizard", dialogListAt, true, false};

// The key bed on the keyboard picture, which starts 45 pixels down: every setting list of it opens
// in every mode.
const juce::Point<int> keyBedAt{600, 45 + 120};

struct Desk
{
    const char* name;
    bool withWindowManager;
};

const Desk openbox{"openbox", true};
const Desk bare{"bare", false};
const Desk desks[] = {openbox, bare};

// Every kind of list where the window manager answers clicks; without one, a list of the editor
// and one of a dialog.
const std::tuple<Desk, ListKind> listCases[] = {
    {openbox, modeList},   {openbox, settingList}, {openbox, modelList},
    {openbox, wizardList}, {bare, modeList},       {bare, wizardList},
};

class ListsAndDialogs : public nerrow::test::DesktopTest
{
protected:
    explicit ListsAndDialogs(bool withWindowManagerToUse)
        : DesktopTest("lists", withWindowManagerToUse)
    {
    }

    void start()
    {
        juce::StringPairArray environment;
        environment.set("DISPLAY", desktop->getDisplay());
        environment.set("NERROW_SIM_LOG", simFolder.getChildFile("devices.log").getFullPathName());
        environment.set("NERROW_SIM_SETTINGS",
                        simFolder.getChildFile("settings").getFullPathName());
        program = std::make_unique<SpawnedProcess>(folders.wrap({NERROW_SIM_BINARY}), environment);
        editor = waitForMainWindow(*program, nerrow::test::editorWindowPattern);
        ASSERT_TRUE(editor.isNotEmpty());
        focus(editor);
    }

    // Gives the window the keys: through the window manager where there is one.
    void focus(const juce::String& window)
    {
        desktop->run({"xdotool", withWindowManager ? "windowactivate" : "windowfocus", window});
        ASSERT_TRUE(waitUntil([&] { return focusedWindow() == window; }))
            << "the window did not take the focus";
    }

    juce::String focusedWindow() const
    {
        return desktop->run({"xdotool", "getwindowfocus"}).trim();
    }

    // The wizard, with its device dialog open over it.
    void openDeviceDialog()
    {
        clickWhenReady(editor, firmwareUpgradeAt);
        const auto warning = waitForWindow(*program, "^Firmware Upgrader about to start$");
        ASSERT_TRUE(warning.isNotEmpty()) << "no start warning";
        ASSERT_TRUE(waitUntil([&] { return focusedWindow() == warning; }));
        pressWhenFocused(warning, "Return");
        wizard = waitForWindow(*program, "^FIRMWARE UPGRADE$");
        ASSERT_TRUE(wizard.isNotEmpty()) << "no wizard";
        clickWhenReady(wizard, stepButtonAt(0));
        dialog = waitForWindow(*program, devicePattern);
        ASSERT_TRUE(dialog.isNotEmpty()) << "no device dialog";
    }

    // True when a person sees the window itself at a point of it: no other window is in front.
    bool inFrontAt(const juce::String& window, juce::Point<int> at) const
    {
        return windowSeenAt(window, at) == topLevelOf(window);
    }

    // The top-level window in front at a point of the given window.
    juce::String windowSeenAt(const juce::String& window, juce::Point<int> at) const
    {
        return desktop
            ->run({"xdotool", "mousemove", "--window", window, juce::String(at.x),
                   juce::String(at.y), "getmouselocation", "--shell"})
            .fromFirstOccurrenceOf("WINDOW=", false, false)
            .upToFirstOccurrenceOf("\n", false, false)
            .trim();
    }

    // The window's ancestor that is a child of the root: its frame, where a window manager
    // frames it, else the window itself.
    juce::String topLevelOf(juce::String window) const
    {
        for (;;)
        {
            const auto parent = desktop->run({"xwininfo", "-tree", "-id", window})
                                    .fromFirstOccurrenceOf("Parent window id: ", false, false)
                                    .upToFirstOccurrenceOf("\n", false, false);
            if (parent.isEmpty() || parent.contains("(the root window)"))
                return window;
            window = juce::String(parent.upToFirstOccurrenceOf(" ", false, false).getHexValue64());
        }
    }

    juce::String newWindow(const juce::StringArray& before) const
    {
        for (const auto& window : programWindows(*program))
            if (!before.contains(window))
                return window;
        return {};
    }

    // What the list's box shows left of its middle, where its text starts in the narrowest box.
    juce::Image boxPicture(const juce::String& window, juce::Point<int> at) const
    {
        auto picture = desktop->capture(window);
        return picture.isValid()
                   ? picture.getClippedImage({at.x - 52, at.y - 7, 80, 14}).createCopy()
                   : juce::Image();
    }

    nerrow::test::TempFolder simFolder;
    std::unique_ptr<SpawnedProcess> program;
    juce::String editor, wizard, dialog;
};

class ListsAndDialogsListsStayOpen : public ListsAndDialogs,
                                     public testing::WithParamInterface<std::tuple<Desk, ListKind>>
{
protected:
    ListsAndDialogsListsStayOpen() : ListsAndDialogs(std::get<0>(GetParam()).withWindowManager) {}
};

TEST_P(ListsAndDialogsListsStayOpen, AListOpenedAfterAnIdlePauseStaysOpenUntilAnItemIsChosen)
{
    const auto& kind = std::get<1>(GetParam());
    start();
    auto window = editor;
    auto at = kind.at;
    if (kind.forAControl)
        clickWhenReady(editor, keyBedAt);
    if (kind.inDeviceDialog)
    {
        openDeviceDialog();
        window = dialog;
        at = inDialog(dialog, kind.at);
    }

    for (int open = 0; open < opensPerList; ++open)
    {
        SCOPED_TRACE("opening " + juce::String(open + 1));
        // The deliberate idle pause: see idleMs.
        juce::Thread::sleep(idleMs);
        ASSERT_TRUE(desktop->waitUntilSettled(window)) << "the window never settled";
        const auto shown = boxPicture(window, at);
        const auto before = programWindows(*program);
        // The pointer leaves at once: resting on the list, it would set the highlight itself.
        desktop->run({"xdotool", "mousemove", "--window", window, juce::String(at.x),
                      juce::String(at.y), "click", "1", "mousemove", "--window", window, "5", "5"});
        juce::String list;
        ASSERT_TRUE(waitUntil([&] { return (list = newWindow(before)).isNotEmpty(); }))
            << "no list opened";

        // The keys choose the next item. A list that had closed by itself would leave the keys
        // to its box, which would change at the first one instead of the list's highlight.
        const auto listShown = desktop->capture(list);
        pressWhenFocused(window, "Down");
        ASSERT_TRUE(waitUntil(
            [&]
            {
                return !programWindows(*program).contains(list) ||
                       !nerrow::test::samePixels(desktop->capture(list), listShown);
            }))
            << "the list did not take the key";
        ASSERT_TRUE(programWindows(*program).contains(list)) << "the list closed by itself";
        ASSERT_TRUE(nerrow::test::samePixels(boxPicture(window, at), shown))
            << "the box took the key";
        // A Return still unanswered after the whole bound was lost on its way; pressing it again
        // on the open list chooses the same item, so a second one is harmless.
        const auto listClosed = [&] { return !programWindows(*program).contains(list); };
        for (int attempt = 0; attempt < 2 && !listClosed(); ++attempt)
        {
            pressWhenFocused(window, "Return");
            waitUntil(listClosed);
        }
        ASSERT_TRUE(listClosed()) << "the list stayed open after the choice";
        EXPECT_TRUE(
            waitUntil([&] { return !nerrow::test::samePixels(boxPicture(window, at), shown); }))
            << "the box does not show the choice";
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListsAndDialogsListsStayOpen, testing::ValuesIn(listCases),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class ListsAndDialogsDialogStaysInFront : public ListsAndDialogs,
                                          public testing::WithParamInterface<Desk>
{
protected:
    ListsAndDialogsDialogStaysInFront() : ListsAndDialogs(GetParam().withWindowManager) {}
};

TEST_P(ListsAndDialogsDialogStaysInFront,
       ClicksOnTheWizardsStepButtonsLeaveItsDeviceDialogInFrontAndUsable)
{
    start();
    openDeviceDialog();
    const auto dialogMiddle = inDialog(dialog, {150, 100});
    ASSERT_TRUE(waitUntil([&] { return inFrontAt(dialog, dialogMiddle); }))
        << "the new dialog is not in front";

    // Every step button, the enabled and the disabled, while the dialog is still modal.
    for (int step = 0; step < 5; ++step)
    {
        SCOPED_TRACE("step button " + juce::String(step + 1));
        clickWhenReady(wizard, stepButtonAt(step));
        EXPECT_TRUE(waitUntil([&] { return inFrontAt(dialog, dialogMiddle); }))
            << "the dialog is not in front";
        EXPECT_TRUE(waitUntil([&] { return focusedWindow() == dialog; }))
            << "the dialog does not have the keys";
    }
    screenshot(juce::String(GetParam().name) + "-dialog-after-clicks");

    clickWhenReady(dialog, inDialog(dialog, dialogOkAt));
    EXPECT_TRUE(waitUntil([&] { return desktop->findWindows(devicePattern).isEmpty(); }))
        << "the dialog's OK was not reached";
    EXPECT_TRUE(waitForWindow(*program, "^Firmware Upgrade: ").isNotEmpty())
        << "the wizard did not take the device";
}

INSTANTIATE_TEST_SUITE_P(Desks, ListsAndDialogsDialogStaysInFront, testing::ValuesIn(desks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
