#include "tests/e2e/ProgramLayout.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Waiting.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/PrivateFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using nerrow::test::DesktopSession;
using nerrow::test::PrivateFolders;
using nerrow::test::SpawnedProcess;

namespace
{

// Where the key-bed picture lies in the window: the keyboard picture starts 45 pixels down.
const juce::Point<int> keyBedOrigin{257, 45 + 59};

juce::Image picture(const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom(juce::File(NERROW_PICTURES_FOLDER).getChildFile(name));
}

// How many opaque pixels of the picture, away from its edge, the window shows differently.
int differingPixels(const juce::Image& window, const juce::Image& keyBed)
{
    int differing = 0;
    for (int y = 4; y < keyBed.getHeight() - 4; ++y)
        for (int x = 4; x < keyBed.getWidth() - 4; ++x)
        {
            const auto expected = keyBed.getPixelAt(x, y);
            if (expected.getAlpha() != 255)
                continue;
            const auto shown = window.getPixelAt(keyBedOrigin.x + x, keyBedOrigin.y + y);
            if (std::abs(shown.getRed() - expected.getRed()) > 2 ||
                std::abs(shown.getGreen() - expected.getGreen()) > 2 ||
                std::abs(shown.getBlue() - expected.getBlue()) > 2)
                ++differing;
        }
    return differing;
}

} // namespace

TEST(SimulatedBuild, FindsItsKeyboardAtStartAndShowsThe8SPicture)
{
    PrivateFolders folders;
    if (!folders.getProblem().isEmpty())
        GTEST_SKIP() << "end-to-end test skipped: " << folders.getProblem();
    DesktopSession desktop(true);
    if (!desktop.getProblem().isEmpty())
        GTEST_SKIP() << "end-to-end test skipped: " << desktop.getProblem();

    nerrow::test::TempFolder simFolder;
    const auto log = simFolder.getChildFile("devices.log");
    juce::StringPairArray environment;
    environment.set("DISPLAY", desktop.getDisplay());
    environment.set("NERROW_SIM_LOG", log.getFullPathName());
    environment.set("NERROW_SIM_SETTINGS", simFolder.getChildFile("settings").getFullPathName());
    SpawnedProcess program(folders.wrap({NERROW_SIM_BINARY}), environment);

    const auto window = desktop.waitForWindow(nerrow::test::editorWindowPattern, program.getPid());
    ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";
    // The pointer away from the window: buttons under it are drawn highlighted.
    desktop.run({"xdotool", "mousemove", "--sync", "0", "0"});
    ASSERT_TRUE(desktop.waitUntilSettled(window)) << "the window never painted";
    // The keyboard is found after the window first shows: on a busy machine the window can
    // settle on its first picture before the program has told the keyboard's model.
    const auto keyboard8 = picture("kbd8.png");
    juce::Image shown;
    nerrow::test::waitUntil(
        [&]
        {
            shown = desktop.capture(window);
            return shown.getWidth() == 979 && shown.getHeight() == 473 &&
                   differingPixels(shown, keyboard8) == 0;
        });
    ASSERT_EQ(979, shown.getWidth());
    ASSERT_EQ(473, shown.getHeight());

    EXPECT_EQ(0, differingPixels(shown, keyboard8));
    EXPECT_GT(differingPixels(shown, picture("kbd3.png")), 1000);

    EXPECT_TRUE(log.loadFileAsString().contains("keyboard ports \"Tessark 8S (Ambrel III)\""));

    program.sendSignal(SIGTERM);
    int exitCode = -1;
    ASSERT_TRUE(program.waitForExit(exitCode));
    EXPECT_EQ(0, exitCode);
    // The simulated build keeps its settings in its own folder, with the keyboard's product id.
    EXPECT_TRUE(simFolder.getChildFile("settings/Quorvale/Nerrow/Nerrow.conf").existsAsFile());
    EXPECT_FALSE(folders.getSettingsFile().exists());
}
