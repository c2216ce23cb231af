#pragma once

#include "tests/e2e/ProgramLayout.h"
#include "tests/support/TempFolder.h"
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
// waitForWindow for a new window). Nothing waits a fixed time, and nothing is done twice that a
// person would do once.
class DesktopTest : public testing::Test
{
protected:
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
        // Named after the test, so that the failures of several tests of one fixture all stay.
        if (HasFailure() && desktop != nullptr)
        {
            const auto* test = testing::UnitTest::GetInstance()->current_test_info();
            const auto name =
                juce::String("failure-") + test->test_suite_name() + "." + test->name();
            screenshot(name);
            keepDeviceLog(name);
        }
    }

    // Starts the command in the private folders, on this display.
    std::unique_ptr<SpawnedProcess> start(const juce::StringArray& command,
                                          juce::StringPairArray environment = {}) const
    {
        environment.set("DISPLAY", desktop->getDisplay());
        return std::make_unique<SpawnedProcess>(folders.wrap(command), environment);
    }

    // What the simulated build is started with: this display, and its device log and settings in
    // the test's own folder.
    juce::StringPairArray simulatedBuildEnvironment() const
    {
        juce::StringPairArray environment;
        environment.set("DISPLAY", desktop->getDisplay());
        environment.set("NERROW_SIM_LOG", simLog().getFullPathName());
        environment.set("NERROW_SIM_SETTINGS", simSettingsFolder().getFullPathName());
        return environment;
    }

    // The simulated build, with more environment variables when given; without the desktop's
    // file dialog, its own path box asks for files.
    std::unique_ptr<SpawnedProcess> startSimulatedBuild(const juce::StringPairArray& more = {},
                                                        bool withDesktopFileDialog = true) const
    {
        auto environment = simulatedBuildEnvironment();
        environment.addArray(more);
        return start(programCommand(NERROW_SIM_BINARY, withDesktopFileDialog), environment);
    }

    juce::File simLog() const { return simFolder.getChildFile("devices.log"); }
    juce::File simSettingsFolder() const { return simFolder.getChildFile("settings"); }
    // Where the simulated build keeps its settings file.
    juce::File simSettingsFile() const
    {
        return simSettingsFolder().getChildFile("Quorvale/Nerrow/Nerrow.conf");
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
    juce::String waitForMainWindow(const SpawnedProcess& program,
                                   const juce::String& namePattern = editorWindowPattern)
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

    // Whether the window's frame (title bar and borders included) has its middle within 2 pixels
    // of the screen's middle, as a person sees a centred window.
    testing::AssertionResult isCentred(const juce::String& window) const
    {
        const auto frame = desktop->frameArea(window);
        const auto offset = frame.getCentre() - desktop->screenArea().getCentre();
        if (!frame.isEmpty() && std::abs(offset.x) <= 2 && std::abs(offset.y) <= 2)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the frame is at " << frame.toString() << ", its middle " << offset.toString()
               << " off the screen's";
    }

    // A point of a small dialog's panel, in the dialog's window, where the panel is centred.
    juce::Point<int> inDialog(const juce::String& dialog, juce::Point<int> at) const
    {
        const auto area = desktop->viewableArea(dialog);
        return at + juce::Point<int>((area.getWidth() - dialogPanelWidth) / 2,
                                     (area.getHeight() - dialogPanelHeight) / 2);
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
        juce::StringArray command{"xdotool", "key"};
        for (int i = 0; i < times; ++i)
            command.add(key);
        desktop->run(command);
    }

    void typeWhenFocused(const juce::String& window, const juce::String& text)
    {
        ASSERT_TRUE(desktop->waitForFocus(window)) << "window " << window << " never had the focus";
        desktop->run({"xdotool", "type", "--delay", "20", text});
    }

    // Answers the desktop's file dialog, a window of another program found by its name alone, as
    // a person does: once it has settled and holds the focus, opens its location box, types the
    // path over whatever it proposes, waits until the box has shown it, and presses Return; waits
    // until the dialog is gone and the program has taken its answer.
    void answerFileDialog(const juce::String& title, const juce::File& file)
    {
        const auto pattern = "^" + title + "$";
        const auto dialog = desktop->waitForWindow(pattern);
        ASSERT_TRUE(dialog.isNotEmpty()) << "no " << title << " dialog";
        ASSERT_TRUE(desktop->waitUntilSettled(dialog))
            << "the " << title << " dialog never settled";
        screenshot(title);
        const auto dialogProgram = desktop->processOf(dialog);
        // Ctrl+L opens the dialog's location box (in a save dialog, its name box) with its text
        // selected. Typed straight into the file list, the first character would open that box
        // and the next ones could be lost while it appears.
        pressWhenFocused(dialog, "ctrl+l");
        ASSERT_TRUE(desktop->waitUntilSettled(dialog))
            << "the " << title << " dialog never settled";
        pressWhenFocused(dialog, "ctrl+a");
        typeWhenFocused(dialog, file.getFullPathName());
        // The box completes names as they are typed; Return once that has shown.
        ASSERT_TRUE(desktop->waitUntilSettled(dialog))
            << "the " << title << " dialog never settled";
        screenshot(title + "-typed");
        pressWhenFocused(dialog, "Return");
        waitForFileDialogToEnd(title, dialogProgram);
    }

    // Waits until the desktop's file dialog, run by the given process, is gone and the program
    // has taken its end. The program holds its windows out of input until the dialog's process
    // has ended; it sees that at once, but zenity itself ends up to a tenth of a second after its
    // window went on a busy machine, and a click before that is not the program's to take. Once
    // the program has reaped that process, it has taken the answer.
    void waitForFileDialogToEnd(const juce::String& title, pid_t dialogProgram)
    {
        ASSERT_TRUE(waitUntil([&] { return desktop->findWindows("^" + title + "$").isEmpty(); }))
            << "the " << title << " dialog stayed";
        const auto reaped = [&] {
            return dialogProgram <= 0 ||
                   !juce::File("/proc/" + juce::String(dialogProgram)).exists();
        };
        ASSERT_TRUE(waitUntil(reaped))
            << "the program did not take the " << title << " dialog's answer";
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
        return desktop->findWindows({}, program.getPid());
    }

    int visibleWindows(const SpawnedProcess& program) const
    {
        return programWindows(program).size();
    }

    // Clicks to open a drop-down list; false when no new window of the program showed.
    bool openList(const SpawnedProcess& program, const juce::String& window, juce::Point<int> at)
    {
        return openListWindow(program, window, at).isNotEmpty();
    }

    // The same, with the list's window; empty when none showed.
    juce::String openListWindow(const SpawnedProcess& program, const juce::String& window,
                                juce::Point<int> at)
    {
        const auto before = programWindows(program);
        clickWhenReady(window, at);
        juce::String list;
        waitUntil(
            [&]
            {
                for (const auto& shown : programWindows(program))
                    if (!before.contains(shown))
                        list = shown;
                return list.isNotEmpty();
            },
            appearTimeoutMs);
        return list;
    }

    void screenshot(const juce::String& name) const
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable("NERROW_E2E_SCREENSHOTS", {});
        if (folder.isEmpty())
            return;
        const auto file = juce::File(folder).getChildFile(screenshotPrefix + "-" + name + ".png");
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat png;
        if (out.openedOk())
            png.writeImageToStream(desktop->captureScreen(), out);
    }

    // The simulated devices' log beside the screenshots, for a failure's story.
    void keepDeviceLog(const juce::String& name) const
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable("NERROW_E2E_SCREENSHOTS", {});
        if (folder.isNotEmpty() && simLog().existsAsFile())
            simLog().copyFileTo(
                juce::File(folder).getChildFile(screenshotPrefix + "-" + name + ".log"));
    }

    const bool withWindowManager;
    PrivateFolders folders;
    TempFolder simFolder;
    std::unique_ptr<DesktopSession> desktop;

private:
    juce::String screenshotPrefix;
};

} // namespace nerrow::test
