#include "platform/gui/DesktopFileDialog.h"
#include "platform/gui/PathBox.h"
#include "tests/support/HostileFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/gui/ScreenInput.h"
#include "tests/support/gui/WindowManagerStandIn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// The file choosers in real windows under X, used as a person does: a path typed over what the
// chooser proposes, then Return, in a folder that holds a file name JUCE's own browser cannot
// list safely.
namespace
{

using namespace nerrow::test;
using nerrow::FileRequest;

const juce::String title = "Choose The Firmware File";

class FileChooserOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = whyNoScreen(); reason.isNotEmpty())
            GTEST_SKIP() << reason;
        setUpDisplay();
        ASSERT_TRUE(chosenBefore.create());
        ASSERT_TRUE(other.create());
        ASSERT_TRUE(accented.create());
        ASSERT_TRUE(hostile.exists());
    }

    // Runs the chooser; the action runs once, on the message loop, while it is up.
    juce::File run(const std::function<juce::File()>& chooser, std::function<void()> action)
    {
        juce::Timer::callAfterDelay(10, std::move(action));
        ModalWatchdog watchdog;
        return chooser();
    }

    FileRequest request() const { return {title, chosenBefore, "*.bin", false, false}; }

    TempFolder folder;
    juce::File chosenBefore = folder.getChildFile("halvet_pro_ex_3.00.bin");
    juce::File other = folder.getChildFile("other_device_1.00.bin");
    juce::File accented = folder.getChildFile(juce::String::fromUTF8("other_device_\xC3\xA9.bin"));
    HostileFile hostile{folder.getFolder()};
};

// The first window on the desktop of that type that passes the test; null while there is none.
template <typename Window> Window* shownWindow(const std::function<bool(Window&)>& test)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<Window*>(desktop.getComponent(i)))
            if (test(*window))
                return window;
    return nullptr;
}

nerrow::PathBox* currentPathBox()
{
    auto* dialog = shownWindow<juce::DialogWindow>(
        [](juce::DialogWindow& window)
        { return dynamic_cast<nerrow::PathBox*>(window.getContentComponent()) != nullptr; });
    return dialog != nullptr ? dynamic_cast<nerrow::PathBox*>(dialog->getContentComponent())
                             : nullptr;
}

juce::AlertWindow* shownAlert(const juce::String& title)
{
    return shownWindow<juce::AlertWindow>([&title](juce::AlertWindow& alert)
                                          { return alert.getName() == title; });
}

bool pathBoxReady()
{
    auto* box = currentPathBox();
    return box != nullptr && readyForInput(*box);
}

void typeAndReturn(const juce::String& text)
{
    xdotool({"type", "--delay", "20", text});
    xdotool({"key", "Return"});
}

} // namespace

// Typed at once, with nothing clicked: the box holds the keys and its proposal is selected.
TEST_F(FileChooserOnScreen, ThePathBoxReturnsExactlyThePathTypedOverItsProposal)
{
    Script script;
    script.then(pathBoxReady, [this] { typeAndReturn(other.getFullPathName()); });
    script.start();
    ModalWatchdog watchdog;
    EXPECT_EQ(nerrow::PathBox::ask(request()).getFullPathName(), other.getFullPathName());
}

// A window manager shows a new window a while after the program asked for it, and only then
// gives it the focus; JUCE forgets a request for the focus made before that. The box takes the
// keys all the same.
TEST_F(FileChooserOnScreen, ThePathBoxTakesTheKeysWhenAWindowManagerShowsItLate)
{
    WindowManagerStandIn windowManager;
    ASSERT_TRUE(windowManager.getProblem().isEmpty()) << windowManager.getProblem();
    Script script;
    script.then(
        [&windowManager]
        {
            auto* box = currentPathBox();
            return box != nullptr && windowManager.showRequested(*box);
        },
        [&windowManager] { windowManager.showAndFocus(*currentPathBox()); });
    script.then(pathBoxReady, [this] { typeAndReturn(other.getFullPathName()); });
    script.start();
    ModalWatchdog watchdog;
    EXPECT_EQ(nerrow::PathBox::ask(request()).getFullPathName(), other.getFullPathName());
}

// As the desktop's dialogs do: a path that names no file is refused with a message, and the box
// stays open on it, selected, so that the next path typed replaces it.
TEST_F(FileChooserOnScreen, ThePathBoxSaysWhyAPathIsRefusedAndStaysOnIt)
{
    const auto missing = folder.getChildFile("missing.bin").getFullPathName();
    juce::String selectedAfterRefusal;
    Script script;
    script.then(pathBoxReady, [&missing] { typeAndReturn(missing); });
    script.then(
        []
        {
            auto* alert = shownAlert("File Not Found");
            return alert != nullptr && readyForInput(*alert);
        },
        [] {
            xdotool({"key", "Return"});
        });
    script.then([] { return shownAlert("File Not Found") == nullptr && pathBoxReady(); },
                [this, &selectedAfterRefusal]
                {
                    selectedAfterRefusal = currentPathBox()->getPathEditor().getHighlightedText();
                    typeAndReturn(other.getFullPathName());
                });
    script.start();
    ModalWatchdog watchdog;
    EXPECT_EQ(nerrow::PathBox::ask(request()).getFullPathName(), other.getFullPathName());
    EXPECT_EQ(selectedAfterRefusal, missing);
}

TEST_F(FileChooserOnScreen, ThePathBoxCancelledWithEscapeReturnsNoFile)
{
    Script script;
    script.then(pathBoxReady, [] { xdotool({"key", "Escape"}); });
    script.start();
    ModalWatchdog watchdog;
    EXPECT_EQ(nerrow::PathBox::ask(request()), juce::File());
}

// The file picked, or the path typed over the highlighted one, exactly; in a C locale too, where
// zenity would answer "?" for each letter outside ASCII and so name another file.
TEST_F(FileChooserOnScreen, TheDesktopDialogReturnsExactlyThePickedOrTypedFileInAnyLocale)
{
    const auto program = nerrow::findDesktopFileDialog("/usr/bin");
    if (program == juce::File())
        GTEST_SKIP() << "needs zenity, the desktop's file dialog";
    setenv("LC_ALL", "C", 1);

    juce::DocumentWindow parent("parent", juce::Colours::grey, 0);
    parent.setBounds(0, 0, 200, 200);
    parent.setVisible(true);

    struct Case
    {
        juce::File highlighted;
        juce::String typed;
        juce::File expected;
    };
    const Case cases[] = {
        {accented, {}, accented},
        {chosenBefore, other.getFullPathName(), other},
    };
    for (const auto& c : cases)
    {
        bool parentBlocked = false;
        const auto chosen = run(
            [&]
            {
                return nerrow::runDesktopFileDialog(program, {title, c.highlighted, "*.bin"})
                    .value_or(juce::File("/"));
            },
            [&]
            {
                const auto pattern = "^" + title + "$";
                xdotool({"search", "--sync", "--onlyvisible", "--name", pattern, "windowfocus",
                         "--sync", "%1"});
                parentBlocked = parent.isCurrentlyBlockedByAnotherModalComponent();
                if (c.typed.isNotEmpty())
                {
                    // The location box, its text selected, as a person opens it: typed into the
                    // file list, the first letter would open it and the next could be lost.
                    xdotool({"key", "ctrl+l"});
                    xdotool({"key", "ctrl+a"});
                    xdotool({"type", "--delay", "20", c.typed});
                }
                // On a busy machine the dialog may not have taken in its folder yet, and Return
                // then does nothing; pressed again once the dialog is gone, it would do nothing
                // either, so repeating it while the dialog stays is harmless.
                const auto gone = [&] {
                    return xdotool({"search", "--onlyvisible", "--name", pattern}) == 1;
                };
                for (int attempt = 0; attempt < 3 && !gone(); ++attempt)
                {
                    xdotool({"key", "Return"});
                    if (waitUntilRunningMessages(gone))
                        break;
                }
            });
        EXPECT_EQ(chosen.getFullPathName(), c.expected.getFullPathName());
        EXPECT_TRUE(parentBlocked) << "the program's windows took input while the dialog was up";
        EXPECT_FALSE(parent.isCurrentlyBlockedByAnotherModalComponent());
    }
}
