/*
 * Checks where instanceFolder puts a per-user folder. It uses XDG_RUNTIME_DIR only when that names
 * an absolute folder that no one else may write to, falls back to .cache under HOME otherwise, and
 * returns an empty File when neither can be used. Before each test the fixture points both
 * variables at its own temporary folders, so the real session is never touched. Each test then
 * sets up modes, links or owners and compares the returned path, and expectPrivate checks that the
 * result is a 0700 directory of this user. The cases that plant another user's files need root and
 * chown.
 */
#include "platform/InstanceFolder.h"
#include "platform/InstanceLock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A user id other than the test's own, given to files through chown in the tests that run as root.
constexpr uid_t otherUser = 65534;

// A runtime folder and a home of this test's own, named by the environment as a session would.
class InstanceFolderTest : public testing::Test
{
protected:
    // Both folders start at 0700, so the default case sees a usable runtime folder. Clearing
    // XDG_CACHE_HOME makes the fallback come from HOME, where homeCache() expects it.
    void SetUp() override
    {
        makeFolder(runtime(), 0700);
        makeFolder(home(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime().getFullPathName().toRawUTF8(), 1);
        ::setenv("HOME", home().getFullPathName().toRawUTF8(), 1);
        ::unsetenv("XDG_CACHE_HOME");
    }

    juce::File runtime() const { return temp.getChildFile("runtime"); }
    juce::File home() const { return temp.getChildFile("home"); }
    // The fallback the tests expect whenever the runtime folder is refused.
    juce::File homeCache() const { return home().getChildFile(".cache/Nerrow"); }

    // An ASSERT inside a void helper only returns from the helper, so a failure is recorded but
    // the calling test goes on.
    static void makeFolder(const juce::File& folder, mode_t mode)
    {
        ASSERT_TRUE(folder.createDirectory());
        ASSERT_EQ(0, ::chmod(folder.getFullPathName().toRawUTF8(), mode));
    }

    // lstat does not follow links, so a symbolic link here fails S_ISDIR instead of passing for
    // its target. Only the permission bits are compared, through the 07777 mask.
    static void expectPrivate(const juce::File& folder)
    {
        struct stat status;
        ASSERT_EQ(0, ::lstat(folder.getFullPathName().toRawUTF8(), &status));
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(::getuid(), status.st_uid);
        EXPECT_EQ(0700, status.st_mode & 07777);
    }

    nerrow::test::TempFolder temp;
};

} // namespace

TEST_F(InstanceFolderTest, LiesInThePrivateRuntimeFolderOrElseInTheUsersCache)
{
    struct Case
    {
        const char* what;
        const char* runtimeValue; // "*" for the test's runtime folder
        mode_t runtimeMode;
        bool inRuntime;
    };
    // Rows run in order on the same folders. The Nerrow folder made by the first row is still
    // there in later rows, and those rows must still fall back to the home cache.
    const Case cases[] = {
        {"a private runtime folder", "*", 0700, true},
        {"no runtime folder named", nullptr, 0700, false},
        {"a runtime folder others may write to, as /tmp", "*", 01777, false},
        {"a runtime folder others of the group may write to", "*", 0770, false},
        {"a relative runtime path", "runtime", 0700, false},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        ASSERT_EQ(0, ::chmod(runtime().getFullPathName().toRawUTF8(), entry.runtimeMode));
        if (entry.runtimeValue == nullptr)
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR",
                     juce::String(entry.runtimeValue) == "*"
                         ? runtime().getFullPathName().toRawUTF8()
                         : entry.runtimeValue,
                     1);

        const auto folder = nerrow::instanceFolder("Nerrow");
        // A refused runtime folder yields homeCache(). For example, mode 0770 lets the group
        // write, so that row expects the home cache.
        EXPECT_EQ(entry.inRuntime ? runtime().getChildFile("Nerrow") : homeCache(), folder);
        // The folder is checked even in the fallback rows, so the cache folder must also be
        // created private.
        expectPrivate(folder);
    }
}

TEST_F(InstanceFolderTest, ClosesAFolderOfOursThatOthersMayEnter)
{
    // A folder already at the expected name with mode 0755 is still used, but it must come back
    // narrowed to 0700.
    makeFolder(runtime().getChildFile("Nerrow"), 0755);
    const auto folder = nerrow::instanceFolder("Nerrow");
    EXPECT_EQ(runtime().getChildFile("Nerrow"), folder);
    expectPrivate(folder);
}

TEST_F(InstanceFolderTest, FollowsNoLinkAtItsName)
{
    const auto elsewhere = temp.getChildFile("elsewhere");
    makeFolder(elsewhere, 0755);
    // runtime/Nerrow is a link to a 0755 folder. The link must be passed over, and the target
    // keeping 0755 shows that no chmod went through it.
    ASSERT_TRUE(elsewhere.createSymbolicLink(runtime().getChildFile("Nerrow"), false));

    EXPECT_EQ(homeCache(), nerrow::instanceFolder("Nerrow"));
    struct stat status;
    ASSERT_EQ(0, ::stat(elsewhere.getFullPathName().toRawUTF8(), &status));
    EXPECT_EQ(0755, status.st_mode & 07777);
}

TEST_F(InstanceFolderTest, PassesOverFoldersOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make folders owned by another user";

    const auto squatted = runtime().getChildFile("Nerrow");
    makeFolder(squatted, 0700);
    // The folder at the expected name belongs to otherUser, so it must not be taken over.
    ASSERT_EQ(0, ::chown(squatted.getFullPathName().toRawUTF8(), otherUser, otherUser));
    EXPECT_EQ(homeCache(), nerrow::instanceFolder("Nerrow"));

    // With the home another user's too, there is no folder at all.
    ASSERT_EQ(0, ::chown(home().getFullPathName().toRawUTF8(), otherUser, otherUser));
    // The cache made by the previous call is removed, so the next call has to create it inside a
    // home it no longer owns.
    homeCache().deleteRecursively();
    EXPECT_EQ(juce::File(), nerrow::instanceFolder("Nerrow"));
}

// While the folder was open, another user could make the lock first and hold it: every start
// would then hand over to their program.
TEST_F(InstanceFolderTest, WhatOtherUsersLeftInItIsRemovedBeforeTheLock)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files owned by another user";

    const auto folder = runtime().getChildFile("Nerrow");
    // Mode 0777 plays the folder left open. The next lines plant a lock file, a link named socket
    // and an empty folder, all owned by otherUser, plus one file of our own.
    makeFolder(folder, 0777);
    const auto chownToOther = [](const juce::File& file)
    { ASSERT_EQ(0, ::lchown(file.getFullPathName().toRawUTF8(), otherUser, otherUser)); };
    const auto theirLock = folder.getChildFile("lock");
    ASSERT_TRUE(theirLock.create());
    chownToOther(theirLock);
    ASSERT_TRUE(
        folder.getChildFile("elsewhere").createSymbolicLink(folder.getChildFile("socket"), false));
    chownToOther(folder.getChildFile("socket"));
    makeFolder(folder.getChildFile("empty"), 0755);
    chownToOther(folder.getChildFile("empty"));
    const auto ours = folder.getChildFile("ours");
    ASSERT_TRUE(ours.create());

    // The foreign lock stays flocked while instanceFolder runs, so it can only be cleared by
    // unlinking the file, not by taking its lock.
    const int held = ::open(theirLock.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, ::flock(held, LOCK_EX | LOCK_NB));

    EXPECT_EQ(folder, nerrow::instanceFolder("Nerrow"));
    expectPrivate(folder);
    // Only our own file remains. The foreign file, the link and the empty folder are gone.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFilesAndDirectories, false),
              juce::Array<juce::File>{ours});
    // The fd in held still locks the old file at this point, so a fresh InstanceLock succeeding
    // shows that the name now refers to a new file.
    EXPECT_TRUE(nerrow::InstanceLock(theirLock).isHeld());
    ::close(held);

    // A folder of theirs with something in it cannot be removed: the folder is passed over.
    const auto full = folder.getChildFile("full");
    makeFolder(full, 0755);
    ASSERT_TRUE(full.getChildFile("inside").create());
    chownToOther(full);
    // The foreign non-empty folder cannot be removed, so the whole runtime folder is refused and
    // the home cache is used.
    EXPECT_EQ(homeCache(), nerrow::instanceFolder("Nerrow"));
}

TEST_F(InstanceFolderTest, BuildsWithOtherNamesGetFoldersApart)
{
    // Different names must give different folders, so two builds on one machine stay apart.
    EXPECT_NE(nerrow::instanceFolder("Nerrow"), nerrow::instanceFolder("NerrowSim"));
}
