#pragma once

#include "tests/e2e/DesktopTest.h"
#include "tests/e2e/ProgramLayout.h"
#include "tests/support/CatalogueServer.h"

#include <memory>

namespace nerrow::test
{

// The simulated build's upgradeable unit, "Halvet Pro", is product 79.
const char* const catalogue =
    R"(<firmwares><firmware pid="79" name="HalvetPro" version="2.03" fw="halvet/halvet_pro_ex_2.03.bin"/></firmwares>)";

inline juce::MemoryBlock firmwareImage(size_t size = 3 * 512 + 100, size_t seed = 0)
{
    juce::MemoryBlock image(size);
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char) ((i * 13 + i / 512 + seed) % 251);
    return image;
}

// The image as the device rebuilds and logs it: its size in whole blocks, then the bytes in
// hexadecimal, the last block padded with 0xFF.
inline juce::String expectedLogImage(juce::MemoryBlock image)
{
    const auto size = image.getSize();
    image.setSize((size + 511) / 512 * 512);
    for (auto i = size; i < image.getSize(); ++i)
        image[i] = (char) 0xFF;
    return juce::String((int) image.getSize()) + " bytes " +
           juce::String::toHexString(image.getData(), (int) image.getSize());
}

// The simulated build driven as a person drives it, on a display of its own, with the firmware
// catalogue on a local server.
class FirmwareUpgradeRoad : public DesktopTest
{
protected:
    FirmwareUpgradeRoad() : DesktopTest("upgrade") {}

    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(server.isRunning());
        server.writeFile("firmware.xml", catalogue);
        server.writeFile("halvet/halvet_pro_ex_2.03.bin", firmwareImage());
    }

    // Starts the simulated build; without the desktop's file dialog, its own path box asks for
    // files.
    void start(bool withDesktopFileDialog = true)
    {
        juce::StringPairArray environment;
        environment.set("NERROW_SIM_FIRMWARE_SERVER", server.getBaseUrl());
        program = startSimulatedBuild(environment, withDesktopFileDialog);
        editor = waitForMainWindow(*program);
        ASSERT_TRUE(editor.isNotEmpty());
    }

    // From the editor's button to the wizard with the unit in upgrade mode, its upgrade port
    // taken: the Connect, Enter and Activate steps as a person does them. Each step's button is
    // clicked once the step before has enabled it.
    void openWizardAndActivate()
    {
        openWizard();
        ASSERT_FALSE(HasFatalFailure());
        connectEnterAndActivate();
    }

    void openWizard()
    {
        clickWhenReady(editor, firmwareUpgradeAt);
        const auto warning = waitForWindow("^Firmware Upgrader about to start$");
        ASSERT_TRUE(warning.isNotEmpty()) << "no start warning";
        screenshot("warning");
        pressWhenFocused(warning, "Return");

        wizard = waitForWindow("^FIRMWARE UPGRADE$");
        ASSERT_TRUE(wizard.isNotEmpty()) << "no wizard";
        screenshot("wizard");
    }

    void connectEnterAndActivate()
    {
        // Connect: the keyboard is preselected; the person takes the unit below it in the list.
        clickWhenReady(wizard, stepButtonAt(0));
        auto dialog = waitForWindow("^Choose Your Quorvale Device$");
        ASSERT_TRUE(dialog.isNotEmpty()) << "no device dialog";
        const int windows = visibleWindows(*program);
        ASSERT_TRUE(openList(*program, dialog, inDialog(dialog, dialogListAt))) << "no list opened";
        pressWhenFocused(dialog, "Down");
        screenshot("device-list");
        pressWhenFocused(dialog, "Return");
        ASSERT_TRUE(nerrow::test::waitUntil([&] { return visibleWindows(*program) == windows; }))
            << "the list stayed";
        clickWhenReady(dialog, inDialog(dialog, dialogOkAt));
        ASSERT_TRUE(waitForWindow("^Firmware Upgrade: HalvetPro$").isNotEmpty())
            << "the unit was not taken";

        // Enter, then Activate with the upgrade-mode port preselected.
        ASSERT_TRUE(desktop->waitUntilSettled(wizard));
        auto nextButton = stepButton(wizard, 2);
        // Counted, so that an earlier round's enter message does not stand for this one's.
        const auto enterMessagesBefore = logLines(enterMessageMarker).size();
        clickWhenReady(wizard, stepButtonAt(1));
        ASSERT_TRUE(nerrow::test::waitUntil(
            [&] { return logLines(enterMessageMarker).size() > enterMessagesBefore; }))
            << "no enter message reached the unit";
        ASSERT_TRUE(waitUntilStepButtonChanges(wizard, 2, nextButton))
            << "the enter step never ended";
        nextButton = stepButton(wizard, 3);
        clickWhenReady(wizard, stepButtonAt(2));
        dialog = waitForWindow("^Choose Your Quorvale Device$");
        ASSERT_TRUE(dialog.isNotEmpty()) << "no upgrade-port dialog";
        screenshot("upgrade-port");
        clickWhenReady(dialog, inDialog(dialog, dialogOkAt));
        ASSERT_TRUE(waitUntilStepButtonChanges(wizard, 3, nextButton))
            << "the activate step never ended";
    }

    // Upgrade, and the image as the unit reports it; empty when it reported none.
    juce::String upgrade()
    {
        const auto imagesBefore = logLines(" upgradeable image ").size();
        clickWhenReady(wizard, stepButtonAt(4));
        const auto success = waitForWindow("^Firmware Upgrade Success$");
        EXPECT_TRUE(success.isNotEmpty()) << "no success box";
        if (success.isEmpty())
            return {};
        screenshot("success");
        pressWhenFocused(success, "Return");
        nerrow::test::waitUntil([&]
                                { return logLines(" upgradeable image ").size() > imagesBefore; });
        return logLines(" upgradeable image ")[imagesBefore];
    }

    juce::String waitForWindow(const juce::String& pattern) const
    {
        return DesktopTest::waitForWindow(*program, pattern);
    }

    // What the wizard's button for the step shows.
    juce::Image stepButton(const juce::String& wizard, int step) const
    {
        return desktop->capture(wizard,
                                juce::Rectangle<int>(60, 16).withCentre(stepButtonAt(step)));
    }

    // Waits until the step's button shows otherwise than it did: the wizard enables the next
    // step's button once a step is done, and clicks on a disabled one are lost.
    bool waitUntilStepButtonChanges(const juce::String& wizard, int step,
                                    const juce::Image& before) const
    {
        return nerrow::test::waitUntil(
            [&]
            {
                const auto now = stepButton(wizard, step);
                return now.isValid() && before.isValid() && !nerrow::test::samePixels(now, before);
            });
    }

    static constexpr const char* enterMessageMarker = "upgradeable received f0";
    juce::String logLine(const juce::String& marker) const { return logLines(marker)[0]; }

    // What follows the marker in each line of the device log that holds it, in order.
    juce::StringArray logLines(const juce::String& marker) const
    {
        juce::StringArray found;
        for (const auto& line : juce::StringArray::fromLines(simLog().loadFileAsString()))
            if (line.contains(marker))
                found.add(line.fromFirstOccurrenceOf(marker, false, false));
        return found;
    }

    CatalogueServer server;
    std::unique_ptr<SpawnedProcess> program;
    juce::String editor;
    juce::String wizard;
};

} // namespace nerrow::test
