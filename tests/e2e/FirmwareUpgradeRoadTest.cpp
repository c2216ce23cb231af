#include "tests/e2e/FirmwareUpgradeRoad.h"
#include "tests/support/HostileFile.h"

using nerrow::test::dialogOkAt;
using nerrow::test::expectedLogImage;
using nerrow::test::firmwareImage;
using nerrow::test::FirmwareUpgradeRoad;
using nerrow::test::stepButtonAt;

TEST_F(FirmwareUpgradeRoad, FromTheEditorsButtonToTheDeviceReportingItsNewImage)
{
    start();
    ASSERT_FALSE(HasFailure());

    openWizardAndActivate();
    ASSERT_FALSE(HasFatalFailure());

    // Select Version: the catalogue's one entry, downloaded.
    const auto nextButton = stepButton(wizard, 4);
    clickWhenReady(wizard, stepButtonAt(3));
    const auto dialog = waitForWindow("^Firmware Version$");
    ASSERT_TRUE(dialog.isNotEmpty()) << "no version dialog";
    screenshot("version");
    clickWhenReady(dialog, inDialog(dialog, dialogOkAt));
    ASSERT_TRUE(nerrow::test::waitUntil(
        [&] { return server.countRequests("/halvet/halvet_pro_ex_2.03.bin") == 1; }))
        << server.getRequests().joinIntoString(", ");
    ASSERT_TRUE(waitUntilStepButtonChanges(wizard, 4, nextButton)) << "the download never ended";
    screenshot("downloaded");

    const auto image = firmwareImage();
    EXPECT_EQ(upgrade(), expectedLogImage(image));
    EXPECT_TRUE(logLine("protocol error").isEmpty()) << logLine("protocol error");
}

// Without a catalogue entry the wizard asks for a local file. The file checked by the name rules
// is the file written: a path typed over the file the chooser proposes is the one taken, whether
// refused or accepted.
TEST_F(FirmwareUpgradeRoad, TheTypedFirmwarePathIsTheFileCheckedAndWritten)
{
    server.writeFile("firmware.xml", "<firmwares/>");
    nerrow::test::TempFolder files;
    const nerrow::test::HostileFile hostile(files.getFolder());
    const auto first = files.getChildFile("halvet_pro_ex_3.00.bin");
    const auto otherDevice = files.getChildFile("other_device_1.00.bin");
    const auto second = files.getChildFile("halvet_pro_ex_3.01.bin");
    ASSERT_TRUE(first.replaceWithData(firmwareImage().getData(), firmwareImage().getSize()));
    const auto otherImage = firmwareImage(1024, 7);
    ASSERT_TRUE(otherDevice.replaceWithData(otherImage.getData(), otherImage.getSize()));
    const auto secondImage = firmwareImage(1024, 3);
    ASSERT_TRUE(second.replaceWithData(secondImage.getData(), secondImage.getSize()));

    start();
    openWizardAndActivate();
    ASSERT_FALSE(HasFatalFailure());

    clickWhenReady(wizard, stepButtonAt(3));
    answerFileDialog("Choose The Firmware File", first);
    ASSERT_FALSE(HasFatalFailure());

    // The chooser now starts at the accepted file; another device's file typed over it is
    // the one refused.
    clickWhenReady(wizard, stepButtonAt(3));
    answerFileDialog("Choose The Firmware File", otherDevice);
    ASSERT_FALSE(HasFatalFailure());
    const auto refusal = waitForWindow("^Load File$");
    ASSERT_TRUE(refusal.isNotEmpty()) << "no \"Not the matching firmware!\" box";
    screenshot("refused");
    pressWhenFocused(refusal, "Return");
    ASSERT_TRUE(nerrow::test::waitUntil(
        [&] { return desktop->findWindows("^Load File$", program->getPid()).isEmpty(); }))
        << "the refusal stayed";

    // And a matching file typed over the refused one is the one written.
    clickWhenReady(wizard, stepButtonAt(3));
    answerFileDialog("Choose The Firmware File", second);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(upgrade(), expectedLogImage(secondImage));
    EXPECT_TRUE(hostile.exists());
    EXPECT_TRUE(logLine("protocol error").isEmpty()) << logLine("protocol error");
}
