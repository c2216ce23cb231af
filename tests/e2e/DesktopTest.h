#pragma once

#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/PrivateFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace nerrow::test
{

// A test that runs the program on a display of its own with a window manager, its settings
// and single-instance lock in private folders, and uses it as a person does: the mouse and
// the keys through xdotool. Skips, saying why, where that cannot be had.
class DesktopTest : public testing::Test
{
protected:
    // Screenshots, when NERROW_E2E_SCREENSHOTS names a folder, are "<prefix>-<name>.png".
    explicit DesktopTest(const juce::String& screenshotPrefixToUse = "e2e")
        : screenshotPrefix(screenshotPrefixToUse)
    {
    }

    void SetUp() override
    {
        if (!folders.getProblem().isEmpty())
            GTEST_SKIP() << "end-to-end test skipped: " << folders.getProblem();
        desktop = std::make_unique<DesktopSession>(true);
        if (!desktop->getProblem().isEmpty())
            GTEST_SKIP() << "end-to-end test skipped: " << desktop->getProblem();
    }

    void TearDown() override
    {
        if (HasFailure() && desktop != nullptr)
            screenshot("failure");
    }

    static void pause(int ms = 400) { juce::Thread::sleep(ms); }

    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        for (int waited = 0; waited < timeoutMs && !condition(); waited += 50)
            pause(50);
        return condition();
    }

    // A click with the first button at a point of the window's client area.
    void clickAt(const juce::String& window, juce::Point<int> at)
    {
        desktop->run({"xdotool", "mousemove", "--window", window, juce::String(at.x),
                      juce::String(at.y), "click", "1"});
        pause();
    }

    void press(const juce::String& key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            desktop->run({"xdotool", "key", key});
        pause(200);
    }

    // Answers the desktop's file dialog, a window of another program, as a person does: once it
    // holds the focus, types the path over whatever it proposes or highlights, then Return; waits
    // until it is gone. A Return taken by the dialog's completion list is pressed again, as a
    // person would, while the dialog still holds the focus.
    void answerFileDialog(const juce::String& title, const juce::File& file)
    {
        const auto pattern = "^" + title + "$";
        const auto dialog = desktop->waitForWindow(pattern, 20000);
        ASSERT_TRUE(dialog.isNotEmpty()) << "no " << title << " dialog";
        const auto focused = [&] {
            return desktop->run({"xdotool", "getactivewindow"}).trim() == dialog;
        };
        ASSERT_TRUE(waitUntil(focused, 15000)) << title << " never had the focus";
        screenshot(title);
        desktop->run({"xdotool", "type", "--delay", "20", file.getFullPathName()});
        const auto gone = [&] { return desktop->findWindows(pattern).isEmpty(); };
        for (int attempt = 0; attempt < 3 && !gone() && focused(); ++attempt)
        {
            desktop->run({"xdotool", "key", "Return"});
            waitUntil(gone, 4000);
        }
        ASSERT_TRUE(waitUntil(gone, 15000)) << "the " << title << " dialog stayed";
    }

    // The program's windows on the screen; its menus and message boxes are windows of their own.
    int visibleWindows(const SpawnedProcess& program) const
    {
        const auto ids = desktop->run(
            {"xdotool", "search", "--onlyvisible", "--pid", juce::String(program.getPid())});
        return juce::StringArray::fromLines(ids.trim()).size();
    }

    void screenshot(const juce::String& name) const
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable("NERROW_E2E_SCREENSHOTS", {});
        if (folder.isNotEmpty())
            desktop->run({"import", "-window", "root",
                          juce::File(folder)
                              .getChildFile(screenshotPrefix + "-" + name + ".png")
                              .getFullPathName()});
    }

    PrivateFolders folders;
    std::unique_ptr<DesktopSession> desktop;

private:
    juce::String screenshotPrefix;
};

} // namespace nerrow::test
