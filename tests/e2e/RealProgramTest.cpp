#include "tests/e2e/DesktopTest.h"
#include "tests/e2e/ProgramLayout.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace nerrow::test;

namespace
{

const juce::String windowTitle = NERROW_PRODUCT_NAME " V" NERROW_VERSION;

// The real program on a display of its own with a window manager, its settings and
// single-instance lock in private folders.
class RealProgram : public DesktopTest
{
protected:
    juce::String startAndWaitForWindow(std::unique_ptr<SpawnedProcess>& program)
    {
        program = start({NERROW_APP_BINARY});
        EXPECT_TRUE(program->started());
        return waitForMainWindow(*program);
    }

    // The modes tree the settings file holds; invalid when there is none.
    juce::ValueTree savedModes() const
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        juce::PropertiesFile settings(folders.getSettingsFile(), options);
        const auto xml = settings.getXmlValue("modes");
        return xml != nullptr ? juce::ValueTree::fromXml(*xml) : juce::ValueTree();
    }

    // The atoms a property of the window lists, by name.
    juce::String property(const juce::String& windowId, const juce::String& name) const
    {
        return desktop->atomsOf(windowId, name).joinIntoString(" ");
    }

    // Once the window holds the focus, F1 as from the keyboard; true when the About box then
    // shows. The screenshot is named after the moment.
    bool helpKeyOpensTheAboutBox(const SpawnedProcess& program, const juce::String& window,
                                 const juce::String& moment)
    {
        if (!desktop->waitForFocus(window))
        {
            ADD_FAILURE() << "the window never had the focus";
            return false;
        }
        desktop->pressKey("F1");
        const bool shown = waitForWindow(program, aboutWindowPattern, effectTimeoutMs).isNotEmpty();
        screenshot((shown ? "about-" : "no-about-") + moment);
        return shown;
    }

    // A click on the title bar's close button, which the window manager draws at the right end
    // of the title bar, above the window's own area.
    void clickCloseButton(const juce::String& window) const
    {
        const auto area = desktop->viewableArea(window);
        const int x = area.getRight() - 8;
        const int y = area.getY() - 10;
        desktop->run(
            {"xdotool", "mousemove", "--sync", juce::String(x), juce::String(y), "click", "1"});
    }

    void expectQuitsAndSaves(SpawnedProcess& program)
    {
        int exitCode = -1;
        ASSERT_TRUE(program.waitForExit(exitCode)) << "the program did not quit";
        EXPECT_EQ(0, exitCode);
        const auto modes = savedModes();
        ASSERT_TRUE(modes.isValid())
            << "no modes in " << folders.getSettingsFile().getFullPathName();
        EXPECT_EQ(11, modes.getNumChildren());
        EXPECT_EQ(juce::var("Cubase"), modes.getProperty("current"));
    }
};

} // namespace

TEST_F(RealProgram, ShowsOneFixedSizeWindowWithMinimiseAndClose)
{
    std::unique_ptr<SpawnedProcess> program;
    const auto window = startAndWaitForWindow(program);
    ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";

    EXPECT_EQ(windowTitle, desktop->windowName(window));
    EXPECT_EQ(juce::Rectangle<int>(mainWidth, mainHeight),
              desktop->viewableArea(window).withZeroOrigin());

    // What the window manager lets a person do with it: no resizing, no maximising.
    const auto actions = property(window, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MINIMIZE")) << actions;
    EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions;
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MAXIMIZE")) << actions;
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_RESIZE")) << actions;
    // Nor do the size hints every window manager reads: its smallest and largest size are its
    // size.
    const auto limits = desktop->sizeLimitsOf(window);
    const juce::Point<int> size{mainWidth, mainHeight};
    EXPECT_TRUE(limits.smallest == size && limits.largest == size)
        << "the hints name " << limits.smallest.toString() << " to " << limits.largest.toString();
    EXPECT_EQ(1, desktop->findWindows(editorWindowPattern).size());
}

// The window manager frames the window; the frame, as a person sees it, is in the middle of the
// screen, at every start.
TEST_F(RealProgram, ComesUpCentredWithItsFrame)
{
    for (int run = 1; run <= 3; ++run)
    {
        SCOPED_TRACE("start " + juce::String(run));
        std::unique_ptr<SpawnedProcess> program;
        const auto window = startAndWaitForWindow(program);
        ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";
        EXPECT_TRUE(isCentred(window));
        program->sendSignal(SIGTERM);
        int exitCode = -1;
        ASSERT_TRUE(program->waitForExit(exitCode)) << "the program did not quit";
    }
}

TEST_F(RealProgram, EscapeQuitsAndSavesTheModeMappings)
{
    std::unique_ptr<SpawnedProcess> program;
    const auto window = startAndWaitForWindow(program);
    ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";
    // Only quitting saves the modes.
    EXPECT_FALSE(savedModes().isValid());

    pressWhenFocused(window, "Escape");
    expectQuitsAndSaves(*program);
}

TEST_F(RealProgram, CloseButtonQuitsAndSavesTheModeMappings)
{
    std::unique_ptr<SpawnedProcess> program;
    const auto window = startAndWaitForWindow(program);
    ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";

    clickCloseButton(window);
    expectQuitsAndSaves(*program);
}

// The keys reach the editor as soon as its window is active, before anything in it was clicked.
TEST_F(RealProgram, HelpKeyOpensTheAboutBoxRightAfterStart)
{
    std::unique_ptr<SpawnedProcess> program;
    const auto window = startAndWaitForWindow(program);
    ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";

    EXPECT_TRUE(helpKeyOpensTheAboutBox(*program, window, "after-start"))
        << "F1 opened no About box";
}

// And again once the firmware wizard, opened from the editor's button, has been closed. The
// clicked button had the focus, but JUCE gives it back only where it saw the window lose the focus
// while the button held it; a start warning shown at once takes it from the button unseen.
TEST_F(RealProgram, HelpKeyOpensTheAboutBoxAfterTheWizardIsClosed)
{
    std::unique_ptr<SpawnedProcess> program;
    const auto window = startAndWaitForWindow(program);
    ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";

    clickWhenReady(window, firmwareUpgradeAt);
    const auto warning = waitForWindow(*program, "^Firmware Upgrader about to start$");
    ASSERT_TRUE(warning.isNotEmpty()) << "no start warning";
    pressWhenFocused(warning, "Return");
    const auto wizard = waitForWindow(*program, "^FIRMWARE UPGRADE$");
    ASSERT_TRUE(wizard.isNotEmpty()) << "no wizard";
    clickCloseButton(wizard);
    ASSERT_TRUE(waitUntil([&] { return desktop->findWindows("^FIRMWARE UPGRADE$").isEmpty(); }))
        << "the wizard stayed";

    EXPECT_TRUE(helpKeyOpensTheAboutBox(*program, window, "after-wizard"))
        << "F1 opened no About box";
}

TEST_F(RealProgram, TerminationSignalQuitsAndSavesTheModeMappings)
{
    for (const int signalNumber : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signalNumber);
        folders.getSettingsFile().deleteFile();
        std::unique_ptr<SpawnedProcess> program;
        ASSERT_TRUE(startAndWaitForWindow(program).isNotEmpty()) << "no window appeared";
        program->sendSignal(signalNumber);
        expectQuitsAndSaves(*program);
    }
}

TEST_F(RealProgram, SecondStartBringsTheFirstWindowForwardAndLeavesTheSettingsAlone)
{
    {
        // A first run leaves a settings file behind.
        std::unique_ptr<SpawnedProcess> program;
        ASSERT_TRUE(startAndWaitForWindow(program).isNotEmpty()) << "no window appeared";
        program->sendSignal(SIGTERM);
        expectQuitsAndSaves(*program);
    }
    std::unique_ptr<SpawnedProcess> first;
    const auto window = startAndWaitForWindow(first);
    ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";
    juce::MemoryBlock settingsBefore;
    ASSERT_TRUE(folders.getSettingsFile().loadFileAsData(settingsBefore));
    const auto modifiedBefore = folders.getSettingsFile().getLastModificationTime();
    desktop->minimise(window);
    ASSERT_TRUE(waitUntil(
        [&] { return property(window, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"); }))
        << "the window was not minimised";

    auto second = start({NERROW_APP_BINARY});
    int exitCode = -1;
    ASSERT_TRUE(second->waitForExit(exitCode)) << "the second start did not end";
    EXPECT_EQ(0, exitCode);

    juce::MemoryBlock settingsAfter;
    ASSERT_TRUE(folders.getSettingsFile().loadFileAsData(settingsAfter));
    EXPECT_EQ(settingsBefore, settingsAfter);
    EXPECT_EQ(modifiedBefore, folders.getSettingsFile().getLastModificationTime());

    // The first window is shown again and active.
    EXPECT_TRUE(waitUntil(
        [&]
        {
            return !property(window, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN") &&
                   desktop->hasFocus(window);
        }))
        << property(window, "_NET_WM_STATE");
    // Counted once the first is shown again: a minimised window is not on the screen.
    EXPECT_EQ(1, desktop->findWindows(editorWindowPattern).size());
    EXPECT_TRUE(first->isRunning());
}

TEST_F(RealProgram, StartWithoutADisplayEndsWithAnErrorAndLeavesTheSettingsAlone)
{
    {
        // A first run leaves a settings file behind.
        std::unique_ptr<SpawnedProcess> program;
        ASSERT_TRUE(startAndWaitForWindow(program).isNotEmpty()) << "no window appeared";
        program->sendSignal(SIGTERM);
        expectQuitsAndSaves(*program);
    }
    juce::MemoryBlock settingsBefore;
    ASSERT_TRUE(folders.getSettingsFile().loadFileAsData(settingsBefore));

    juce::StringPairArray environment;
    environment.set("DISPLAY", ":59999");
    SpawnedProcess program(folders.wrap({NERROW_APP_BINARY}), environment);
    int exitCode = -1;
    ASSERT_TRUE(program.waitForExit(exitCode)) << "the start did not end";
    EXPECT_EQ(1, exitCode);

    juce::MemoryBlock settingsAfter;
    ASSERT_TRUE(folders.getSettingsFile().loadFileAsData(settingsAfter));
    EXPECT_EQ(settingsBefore, settingsAfter);
}

TEST_F(RealProgram, TwoStartsAtOnceLeaveExactlyOneRunning)
{
    auto first = start({NERROW_APP_BINARY});
    auto second = start({NERROW_APP_BINARY});
    const auto window = desktop->waitForWindow(editorWindowPattern);
    ASSERT_TRUE(window.isNotEmpty());
    const auto area = desktop->viewableArea(window);
    EXPECT_EQ(area.getWidth(), mainWidth);
    EXPECT_EQ(area.getHeight(), mainHeight);

    // One of them hands over and ends; the other keeps its window.
    int exitCode = -1;
    waitUntil([&] { return !first->isRunning() || !second->isRunning(); }, appearTimeoutMs, 20);
    auto& ended = first->isRunning() ? *second : *first;
    auto& running = first->isRunning() ? *first : *second;
    ASSERT_TRUE(ended.waitForExit(0, exitCode)) << "neither start ended";
    EXPECT_EQ(0, exitCode);
    // Not a wait for an event: the time in which a wrongly ending second one would be seen.
    juce::Thread::sleep(500);
    EXPECT_TRUE(running.isRunning());
    EXPECT_EQ(1, desktop->findWindows(editorWindowPattern).size());
}
