#include "tests/e2e/DesktopTest.h"
#include "tests/e2e/ProgramLayout.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace nerrow::test;

namespace
{

// The simulated build driven as a person drives it: the mouse and the keys on its window, on a
// display of its own, with its settings and device log in folders of the test's own.
class EditorRoad : public DesktopTest
{
protected:
    EditorRoad() : DesktopTest("road") {}

    void start()
    {
        program = startSimulatedBuild();
        window = waitForMainWindow(*program);
        ASSERT_TRUE(window.isNotEmpty());
    }

    void quitWithEscape()
    {
        pressWhenFocused(window, "Escape");
        int exitCode = -1;
        ASSERT_TRUE(program->waitForExit(exitCode)) << "the program did not quit";
        EXPECT_EQ(0, exitCode);
    }

    void clickAt(juce::Point<int> at) { clickWhenReady(window, at); }

    int visibleWindows() const { return DesktopTest::visibleWindows(*program); }

    // Opens the box's list and moves the highlight from the shown item by steps.
    void chooseInBox(juce::Point<int> box, int steps)
    {
        const int windows = visibleWindows();
        ASSERT_TRUE(openList(*program, window, box)) << "no list opened";
        // The list takes its keys through the main window.
        pressWhenFocused(window, steps > 0 ? "Down" : "Up", std::abs(steps));
        pressWhenFocused(window, "Return");
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() == windows; })) << "the list stayed";
    }

    juce::String waitForDialog(const juce::String& title) const
    {
        return waitForWindow(*program, "^" + title + "$");
    }

    // Sends, and answers the message box; the keyboard's image as the device log has it.
    juce::String send()
    {
        const auto before = receivedImages().size();
        clickAt(sendAt);
        const auto box = waitForDialog("Send Mapping");
        EXPECT_TRUE(box.isNotEmpty()) << "no Send Mapping box";
        if (box.isEmpty())
            return {};
        screenshot("send");
        // JUCE makes a colormap for each window; one the box leaves behind stays in the X server
        // as long as the program runs, one more for every box.
        const auto colormap = desktop->colormapOf(box);
        EXPECT_TRUE(desktop->colormapExists(colormap)) << "the box shows without its colormap";
        pressWhenFocused(box, "Return");
        EXPECT_TRUE(waitUntil([&] { return !desktop->colormapExists(colormap); }))
            << "the Send Mapping box's colormap outlived the box";
        waitUntil([&] { return receivedImages().size() > before; });
        const auto images = receivedImages();
        return images.size() > before ? images[images.size() - 1] : juce::String();
    }

    // "product P mode M bytes ..." for every image the keyboard rebuilt.
    juce::StringArray receivedImages() const
    {
        juce::StringArray images;
        for (const auto& line : juce::StringArray::fromLines(simLog().loadFileAsString()))
            if (line.contains(" keyboard image "))
                images.add(line.fromFirstOccurrenceOf(" keyboard image ", false, false));
        return images;
    }

    juce::ValueTree savedModes() const
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        juce::PropertiesFile settings(simSettingsFile(), options);
        const auto xml = settings.getXmlValue("modes");
        return xml != nullptr ? juce::ValueTree::fromXml(*xml) : juce::ValueTree();
    }

    std::unique_ptr<SpawnedProcess> program;
    juce::String window;
};

// The byte of the image at an offset, from a "product P mode M bytes ..." entry.
int imageByte(const juce::String& entry, int offset)
{
    const auto bytes = juce::StringArray::fromTokens(
        entry.fromFirstOccurrenceOf(" bytes ", false, false), " ", "");
    return bytes[offset].getHexValue32();
}

} // namespace

TEST_F(EditorRoad, EditSendSaveLoadAndRestartAgree)
{
    start();

    chooseInBox(modeBoxAt, 5); // Cubase to User Defined
    clickAt(control5At);
    chooseInBox(channelBoxAt, 8); // channel 1 to 9
    clickAt(keyBedAt);
    chooseInBox(numberBoxAt, 2); // octave "0" to "+2"
    screenshot("edited");

    const auto sent = send();
    ASSERT_TRUE(sent.startsWith("product 137 mode 7 bytes ")) << sent;
    // The key bed's octave code, and the status byte of control 5's User Defined row.
    EXPECT_EQ(imageByte(sent, 1), 10);
    EXPECT_EQ(imageByte(sent, 5 + 6 + 6 + 5 + 5 + 4 * 5 + 1), 0x98);

    const auto file = simFolder.getChildFile("road.wrem");
    clickAt(saveAt);
    answerFileDialog("Save Mapping", file);
    ASSERT_TRUE(waitUntil([&] { return file.existsAsFile(); })) << "the mapping was not saved";

    clickAt(control5At);
    chooseInBox(channelBoxAt, -7); // channel 9 to 2
    EXPECT_NE(send(), sent);

    clickAt(loadAt);
    answerFileDialog("Load Mapping", file);
    screenshot("loaded");
    EXPECT_EQ(send(), sent);

    quitWithEscape();
    const auto modes = savedModes();
    ASSERT_TRUE(modes.isValid());
    EXPECT_EQ(modes.getProperty("current"), juce::var("User Defined"));
    const auto userDefined = modes.getChildWithProperty("mode", "User Defined");
    const auto control5 = userDefined.getChildWithName("controls").getChildWithProperty("id", 5);
    EXPECT_EQ(control5.getProperty("chan"), juce::var(9));

    start();
    screenshot("restarted");
    EXPECT_EQ(send(), sent);
    quitWithEscape();
}
