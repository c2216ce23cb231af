#pragma once

#include "tests/support/Waiting.h"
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
//
// It acts only on what the screen shows: a click goes to a window that is up, has painted and
// has settled; keys go to a window that holds the input focus; windows are found by name and by
// the program's process id. After an action, the test waits for its effect (waitUntil, or
// waitForWindow for a new window). Nothing waits a fixed time.
class DesktopTest : public testing::Test
{
protected:
    // The main window's client area.
    static constexpr int mainWidth = 979;
    static constexpr int mainHeight = 473;

    // Screenshots, when NERROW_E2E_SCREENSHOTS names a folder, are "<prefix>-<name>.png". Without
    // a window manager, windows have no title bars and get the focus only when given it.
    explicit DesktopTest(const juce::String& screenshotPrefixToUse = "e2e",
                         bool withWindowManagerToUse = true)
        : withWindowManager(withWindowManagerToUse), screenshotPrefix(screenshotPrefixToUse)
    {
    }

    void SetUp() override
    {
        if (!folders.getProblem().isEmpty())
            GTEST_SKIP() << "end-to-end test skipped: " << folders.getProblem();
        desktop = std::make_unique<DesktopSession>(withWindowManager);
        if (!desktop->getProblem().isEmpty())
            GTEST_SKIP() << "end-to-end test skipped: " << desktop->getProblem();
    }

    void TearDown() override
    {
        if (HasFailure() && desktop != nullptr)
            screenshot("failure");
    }

    // A window of the program whose name matches, once it is up and placed; empty when none
    // came within the scaled bound.
    juce::String waitForWindow(const SpawnedProcess& program, const juce::String& namePattern,
                               int timeoutMs = appearTimeoutMs) const
    {
        return desktop->waitForWindow(namePattern, program.getPid(), timeoutMs);
    }

    // The program's main window, once it is up at its full size and has painted; a test starts
    // with this. Empty, with a failure saying why, when it does not come so.
    juce::String waitForMainWindow(const SpawnedProcess& program, const juce::String& namePattern)
    {
        const auto window = waitForWindow(program, namePattern);
        if (window.isEmpty())
        {
            ADD_FAILURE() << "no main window appeared";
            return {};
        }
        const auto area = desktop->viewableArea(window);
        if (area.getWidth() != mainWidth || area.getHeight() != mainHeight)
        {
            ADD_FAILURE() << "the main window came up at " << area.toString();
            return {};
        }
        if (!desktop->waitUntilSettled(window))
        {
            ADD_FAILURE() << "the main window never painted";
            return {};
        }
        return window;
    }

    // A point of a small dialog's 300 x 200 panel, in the dialog's window, where the panel is
    // centred.
    juce::Point<int> inDialog(const juce::String& dialog, juce::Point<int> at) const
    {
        const auto area = desktop->viewableArea(dialog);
        return at + juce::Point<int>((area.getWidth() - 300) / 2, (area.getHeight() - 200) / 2);
    }

    // A click with the first button at a point of the window's client area, once the window
    // has settled. The program handles its input in order, so a later click or key on the same
    // window needs no wait; one on a window this click opens waits for that window.
    void clickWhenReady(const juce::String& window, juce::Point<int> at)
    {
        ASSERT_TRUE(desktop->waitUntilSettled(window)) << "window " << window << " never settled";
        desktop->run({"xdotool", "mousemove", "--window", window, juce::String(at.x),
                      juce::String(at.y), "click", "1"});
    }

    // Keys, once the window holds the input focus.
    void pressWhenFocused(const juce::String& window, const juce::String& key, int times = 1)
    {
        ASSERT_TRUE(desktop->waitForFocus(window)) << "window " << window << " never had the focus";
        for (int i = 0; i < times; ++i)
            desktop->run({"xdotool", "key", key});
    }

    void typeWhenFocused(const juce::String& window, const juce::String& text)
    {
        ASSERT_TRUE(desktop->waitForFocus(window)) << "window " << window << " never had the focus";
        desktop->run({"xdotool", "type", "--delay", "20", text});
    }

    // Answers the desktop's file dialog, a window of another program found by its name alone, as
    // a person does: once it has settled and holds the focus, types the path over whatever it
    // proposes or highlights, then Return; waits until it is gone. A Return taken by the dialog's
    // completion list is pressed again while the dialog still holds the focus. On a busy machine
    // a typed key can be lost or taken by the completion, and Return then names no file and the
    // dialog stays: the path is typed again over what the box shows, which is harmless.
    void answerFileDialog(const juce::String& title, const juce::File& file)
    {
        const auto pattern = "^" + title + "$";
        const auto dialog = desktop->waitForWindow(pattern);
        ASSERT_TRUE(dialog.isNotEmpty()) << "no " << title << " dialog";
        ASSERT_TRUE(desktop->waitUntilSettled(dialog))
            << "the " << title << " dialog never settled";
        screenshot(title);
        const auto gone = [&] { return desktop->findWindows(pattern).isEmpty(); };
        for (int attempt = 0; attempt < 3 && !gone(); ++attempt)
        {
            // Ctrl+L opens the dialog's location box (in a save dialog, its name box) with its
            // text selected. Typed straight into the file list, the first character would open
            // that box and the next ones could be lost while it appears.
            pressWhenFocused(dialog, "ctrl+l");
            ASSERT_TRUE(desktop->waitUntilSettled(dialog))
                << "the " << title << " dialog never settled";
            pressWhenFocused(dialog, "ctrl+a");
            typeWhenFocused(dialog, file.getFullPathName());
            ASSERT_TRUE(desktop->waitUntilSettled(dialog))
                << "the " << title << " dialog never settled";
            for (int press = 0; press < 2 && !gone() && desktop->hasFocus(dialog); ++press)
            {
                desktop->run({"xdotool", "key", "Return"});
                if (waitUntil(gone))
                    break;
            }
        }
        ASSERT_TRUE(gone()) << "the " << title << " dialog stayed";
    }

    // The command that runs the program; where the desktop is to have no file dialog, with none
    // on its search path, so that the program's own path box asks for files.
    static juce::StringArray programCommand(const juce::String& program,
                                            bool withDesktopFileDialog = true)
    {
        if (withDesktopFileDialog)
            return {program};
        return {"env", "PATH=/nonexistent", program};
    }

    // The program's windows on the screen; its menus and message boxes are windows of their own.
    juce::StringArray programWindows(const SpawnedProcess& program) const
    {
        const auto ids = desktop->run(
            {"xdotool", "search", "--onlyvisible", "--pid", juce::String(program.getPid())});
        return juce::StringArray::fromLines(ids.trim());
    }

    int visibleWindows(const SpawnedProcess& program) const
    {
        return programWindows(program).size();
    }

    // Clicks to open a drop-down list until one more window of the program shows. A click that
    // opened nothing within the bound for a window to appear is harmless to repeat once; a
    // shorter wait could repeat a click the program has not handled yet, which would close the
    // list it opens. False when no list opened.
    bool openList(const SpawnedProcess& program, const juce::String& window, juce::Point<int> at)
    {
        const int before = visibleWindows(program);
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            clickWhenReady(window, at);
            if (waitUntil([&] { return visibleWindows(program) > before; }, appearTimeoutMs))
                return true;
        }
        return false;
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

    const bool withWindowManager;
    PrivateFolders folders;
    std::unique_ptr<DesktopSession> desktop;

private:
    juce::String screenshotPrefix;
};

} // namespace nerrow::test
