#include "tests/e2e/DesktopTest.h"
#include "tests/e2e/ProgramLayout.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using nerrow::test::SpawnedProcess;

namespace
{

constexpr uid_t otherUser = 65534;

// The programs of two users on one display, each with its own runtime folder, while the shared
// temporary folder holds files of the other user at the names the single-instance lock and
// socket once had there.
class SingleInstance : public nerrow::test::DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped())
            return;
        // Both users keep their settings in the all-users folder.
        ::chmod(folders.getSettingsFolder().getFullPathName().toRawUTF8(), 01777);
        ::chmod(otherFolders.getFolder().getFullPathName().toRawUTF8(), 0755);
        for (const auto& name : {"runtime", "home"})
            makeFolderOfOtherUser(otherFolders.getChildFile(name));

        for (const auto& name :
             {"juceAppLock_" NERROW_PRODUCT_NAME, NERROW_PRODUCT_NAME ".0.socket",
              NERROW_PRODUCT_NAME ".65534.socket"})
        {
            const auto file = folders.getLockFolder().getChildFile(name);
            ASSERT_TRUE(file.replaceWithText("not yours"));
            ::chmod(file.getFullPathName().toRawUTF8(), 0644);
            oldNames.add(file.getFileName());
        }
    }

    static void makeFolderOfOtherUser(const juce::File& folder)
    {
        ASSERT_TRUE(folder.createDirectory());
        ASSERT_EQ(0, ::chown(folder.getFullPathName().toRawUTF8(), otherUser, otherUser));
        ASSERT_EQ(0, ::chmod(folder.getFullPathName().toRawUTF8(), 0700));
    }

    SpawnedProcess& start(const juce::String& binary, bool asOtherUser)
    {
        juce::StringArray command;
        if (asOtherUser)
            command = {"setpriv",
                       "--reuid=" + juce::String(otherUser),
                       "--regid=" + juce::String(otherUser),
                       "--clear-groups",
                       "env",
                       "XDG_RUNTIME_DIR=" + otherFolders.getChildFile("runtime").getFullPathName(),
                       "HOME=" + otherFolders.getChildFile("home").getFullPathName()};
        command.add(binary);
        programs.push_back(DesktopTest::start(command, simulatedBuildEnvironment()));
        EXPECT_TRUE(programs.back()->started());
        return *programs.back();
    }

    bool windowsShown(int count) const
    {
        return nerrow::test::waitUntil(
            [&] { return desktop->findWindows(nerrow::test::editorWindowPattern).size() == count; },
            nerrow::test::appearTimeoutMs);
    }

    // A later start of the same build by the same user hands over and ends.
    void expectHandsOver(const juce::String& binary, bool asOtherUser)
    {
        auto& later = start(binary, asOtherUser);
        int exitCode = -1;
        ASSERT_TRUE(later.waitForExit(exitCode)) << "the later start did not end";
        EXPECT_EQ(0, exitCode);
    }

    nerrow::test::TempFolder otherFolders;
    juce::StringArray oldNames;
    // Ended, politely first, when the test ends.
    std::vector<std::unique_ptr<SpawnedProcess>> programs;
};

} // namespace

TEST_F(SingleInstance, EachUserAndEachBuildGetsExactlyOneInstance)
{
    auto& other = start(NERROW_APP_BINARY, true);
    ASSERT_TRUE(windowsShown(1)) << "the other user's program showed no window";
    auto& own = start(NERROW_APP_BINARY, false);
    ASSERT_TRUE(windowsShown(2)) << "the two users' programs do not run side by side";
    auto& simulated = start(NERROW_SIM_BINARY, false);
    ASSERT_TRUE(windowsShown(3)) << "the simulated build does not run beside the real one";

    for (const bool asOtherUser : {true, false})
    {
        SCOPED_TRACE(asOtherUser ? "the other user" : "root");
        expectHandsOver(NERROW_APP_BINARY, asOtherUser);
    }
    // The simulated build's later start leaves the running one's device log alone.
    const auto deviceLog = simLog().loadFileAsString();
    EXPECT_TRUE(deviceLog.contains("keyboard ports"));
    expectHandsOver(NERROW_SIM_BINARY, false);
    EXPECT_TRUE(simLog().loadFileAsString().startsWith(deviceLog));

    EXPECT_EQ(3, desktop->findWindows(nerrow::test::editorWindowPattern).size());
    EXPECT_TRUE(other.isRunning());
    EXPECT_TRUE(own.isRunning());
    EXPECT_TRUE(simulated.isRunning());
    // Nothing was made in the shared temporary folder.
    juce::StringArray shared;
    for (const auto& file : folders.getLockFolder().findChildFiles(
             juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
        shared.add(file.getFileName());
    shared.sort(false);
    oldNames.sort(false);
    EXPECT_EQ(oldNames, shared);
}
