#include "tests/e2e/DesktopTest.h"
#include "tests/e2e/ProgramLayout.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace nerrow::test;

namespace
{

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
            const auto shown = window.getPixelAt(keyBedPictureAt.x + x, keyBedPictureAt.y + y);
            if (std::abs(shown.getRed() - expected.getRed()) > 2 ||
                std::abs(shown.getGreen() - expected.getGreen()) > 2 ||
                std::abs(shown.getBlue() - expected.getBlue()) > 2)
                ++differing;
        }
    return differing;
}

// The simulated build on a display of its own with a window manager.
class SimulatedBuild : public DesktopTest
{
};

} // namespace

TEST_F(SimulatedBuild, FindsItsKeyboardAtStartAndShowsThe8SPicture)
{
    auto program = startSimulatedBuild();
    const auto window = desktop->waitForWindow(editorWindowPattern, program->getPid());
    ASSERT_TRUE(window.isNotEmpty()) << "no window appeared";
    // The pointer away from the window: buttons under it are drawn highlighted.
    desktop->run({"xdotool", "mousemove", "--sync", "0", "0"});
    ASSERT_TRUE(desktop->waitUntilSettled(window)) << "the window never painted";
    // The keyboard is found after the window first shows: on a busy machine the window can
    // settle on its first picture before the program has told the keyboard's model.
    const auto keyboard8 = picture("kbd8.png");
    juce::Image shown;
    waitUntil(
        [&]
        {
            shown = desktop->capture(window);
            return shown.getWidth() == mainWidth && shown.getHeight() == mainHeight &&
                   differingPixels(shown, keyboard8) == 0;
        });
    ASSERT_EQ(mainWidth, shown.getWidth());
    ASSERT_EQ(mainHeight, shown.getHeight());

    EXPECT_EQ(0, differingPixels(shown, keyboard8));
    EXPECT_GT(differingPixels(shown, picture("kbd3.png")), 1000);

    EXPECT_TRUE(simLog().loadFileAsString().contains("keyboard ports \"Tessark 8S (Ambrel III)\""));

    program->sendSignal(SIGTERM);
    int exitCode = -1;
    ASSERT_TRUE(program->waitForExit(exitCode));
    EXPECT_EQ(0, exitCode);
    // The simulated build keeps its settings in its own folder, with the keyboard's product id.
    EXPECT_TRUE(simSettingsFile().existsAsFile());
    EXPECT_FALSE(folders.getSettingsFile().exists());
}
