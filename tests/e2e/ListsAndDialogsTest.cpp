#include "tests/e2e/DesktopTest.h"
#include "tests/e2e/ProgramLayout.h"

#include <memory>
#include <tuple>

using namespace nerrow::test;

// The simulated build's lists and dialogs as a person uses them, with the window manager the
// scripts install and with none: a list opened by a click stays open until an item is chosen, and
// a dialog of the wizard stays in front of the wizard whatever is clicked behind it.
namespace
{

const juce::String devicePattern = "^Choose Your Quorvale Device$";

// Where a person clicks to open each kind of list.
struct ListKind
{
    const char* name;
    juce::Point<int> at; // in the editor, or in the device dialog's panel
    bool inDeviceDialog;
    bool forAControl; // a control's setting: the list opens once a control is selected
};

const ListKind modeList{"mode", modeBoxAt, false, false};
const ListKind settingList{"setting", channelBoxAt, false, true};
const ListKind modelList{"model", modelBoxAt, false, false};
const ListKind wizardList{"wizard", dialogListAt, true, false};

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

class ListsAndDialogs : public DesktopTest
{
protected:
    explicit ListsAndDialogs(bool withWindowManagerToUse)
        : DesktopTest("lists", withWindowManagerToUse)
    {
    }

    void start()
    {
        program = startSimulatedBuild();
        editor = waitForMainWindow(*program);
        ASSERT_TRUE(editor.isNotEmpty());
        // Without a window manager, nothing else gives the window the keys.
        ASSERT_TRUE(desktop->waitForFocus(editor)) << "the window did not take the focus";
    }

    // The wizard, with its device dialog open over it.
    void openDeviceDialog()
    {
        clickWhenReady(editor, firmwareUpgradeAt);
        const auto warning = waitForWindow(*program, "^Firmware Upgrader about to start$");
        ASSERT_TRUE(warning.isNotEmpty()) << "no start warning";
        ASSERT_TRUE(waitUntil([&] { return desktop->focusedWindow() == warning; }));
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
        const auto area = desktop->viewableArea(window);
        return !area.isEmpty() &&
               desktop->topLevelAt(area.getPosition() + at) == desktop->topLevelOf(window);
    }

    // What the list's box shows left of its middle, where its text starts in the narrowest box.
    juce::Image boxPicture(const juce::String& window, juce::Point<int> at) const
    {
        return desktop->capture(window, {at.x - 52, at.y - 7, 80, 14});
    }

    std::unique_ptr<SpawnedProcess> program;
    juce::String editor, wizard, dialog;
};

class ListsAndDialogsListsStayOpen : public ListsAndDialogs,
                                     public testing::WithParamInterface<std::tuple<Desk, ListKind>>
{
protected:
    ListsAndDialogsListsStayOpen() : ListsAndDialogs(std::get<0>(GetParam()).withWindowManager) {}
};

// While the list is open, the program gets what a window manager sends when it raises or focuses
// a window (a synthetic ConfigureNotify that tells the window what it already knows; openbox
// sends one after a click, at a moment that depends on the machine's load) and a key that arrives
// while the program waits for the server's answer to a request (an open list asks the server
// about the focus many times a second), so Xlib reads the key into the program's own queue. The
// list must neither close at the first nor leave the key waiting.
TEST_P(ListsAndDialogsListsStayOpen, AListStaysOpenUntilAnItemIsChosen)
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

    ASSERT_TRUE(desktop->waitUntilSettled(window)) << "the window never settled";
    const auto shown = boxPicture(window, at);
    const auto before = programWindows(*program);
    // The pointer leaves at once: resting on the list, it would set the highlight itself.
    desktop->run({"xdotool", "mousemove", "--window", window, juce::String(at.x),
                  juce::String(at.y), "click", "1", "mousemove", "--window", window, "5", "5"});
    juce::String list;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            for (const auto& shownWindow : programWindows(*program))
                if (!before.contains(shownWindow))
                    list = shownWindow;
            return list.isNotEmpty();
        }))
        << "no list opened";
    ASSERT_TRUE(desktop->waitUntilSettled(list)) << "the list never settled";
    ASSERT_TRUE(desktop->waitForFocus(window)) << "the window does not have the keys";

    // The keys choose the next item. A list that had closed would leave the keys to its box,
    // which would change at the first one instead of the list's highlight.
    const auto listShown = desktop->capture(list);
    ASSERT_TRUE(desktop->sendWhileProgramWaitsForServer(program->getPid(),
                                                        [&]
                                                        {
                                                            desktop->sendUnchangedConfigure(window);
                                                            desktop->pressKey("Down");
                                                        }))
        << "the program asked the server nothing while its list was open";
    ASSERT_TRUE(waitUntil(
        [&]
        {
            return !programWindows(*program).contains(list) ||
                   !samePixels(desktop->capture(list), listShown);
        }))
        << "the list did not take the key";
    ASSERT_TRUE(programWindows(*program).contains(list)) << "the list closed by itself";
    ASSERT_TRUE(samePixels(boxPicture(window, at), shown)) << "the box took the key";

    pressWhenFocused(window, "Return");
    ASSERT_TRUE(waitUntil([&] { return !programWindows(*program).contains(list); }))
        << "the list stayed open after the choice";
    EXPECT_TRUE(waitUntil([&] { return !samePixels(boxPicture(window, at), shown); }))
        << "the box does not show the choice";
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
    const auto dialogMiddle = inDialog(dialog, dialogMiddleAt);
    ASSERT_TRUE(waitUntil([&] { return inFrontAt(dialog, dialogMiddle); }))
        << "the new dialog is not in front";

    // Every step button, the enabled and the disabled, while the dialog is still modal.
    for (int step = 0; step < 5; ++step)
    {
        SCOPED_TRACE("step button " + juce::String(step + 1));
        clickWhenReady(wizard, stepButtonAt(step));
        EXPECT_TRUE(waitUntil([&] { return inFrontAt(dialog, dialogMiddle); }))
            << "the dialog is not in front";
        EXPECT_TRUE(waitUntil([&] { return desktop->focusedWindow() == dialog; }))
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
