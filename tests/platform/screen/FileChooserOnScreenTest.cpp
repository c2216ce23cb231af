#include "platform/gui/DesktopFileDialog.h"
#include "platform/gui/PathBox.h"
#include "tests/support/HostileFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

// The path box once the server shows its window; null when it does not come.
nerrow::PathBox* shownPathBox()
{
    nerrow::PathBox* box = nullptr;
    waitUntilRunningMessages(
        [&box]
        {
            auto* dialog =
                dynamic_cast<juce::DialogWindow*>(juce::TopLevelWindow::getActiveTopLevelWindow());
            box = dialog != nullptr ? dynamic_cast<nerrow::PathBox*>(dialog->getContentComponent())
                                    : nullptr;
            return box != nullptr && isOnScreen(*dialog);
        },
        appearTimeoutMs);
    return box;
}

} // namespace

TEST_F(FileChooserOnScreen, ThePathBoxReturnsExactlyTheTypedPath)
{
    const auto chosen = run([this] { return nerrow::PathBox::ask(request()); },
                            [this]
                            {
                                auto* box = shownPathBox();
                                ASSERT_NE(box, nullptr) << "no path box";
                                clickOn(box->getPathEditor());
                                xdotool({"key", "ctrl+a"});
                                xdotool({"type", "--delay", "20", other.getFullPathName()});
                                xdotool({"key", "Return"});
                            });
    EXPECT_EQ(chosen.getFullPathName(), other.getFullPathName());
}

TEST_F(FileChooserOnScreen, ThePathBoxCancelledWithEscapeReturnsNoFile)
{
    const auto chosen = run([this] { return nerrow::PathBox::ask(request()); },
                            []
                            {
                                auto* box = shownPathBox();
                                ASSERT_NE(box, nullptr) << "no path box";
                                clickOn(box->getPathEditor());
                                xdotool({"key", "Escape"});
                            });
    EXPECT_EQ(chosen, juce::File());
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
