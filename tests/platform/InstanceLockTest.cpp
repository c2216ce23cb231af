/*
 * Checks InstanceLock, which holds an exclusive lock on a file while it exists. A second lock on
 * the same file is not held and reports that the lock is held elsewhere, and the file can be
 * locked again once the first is destroyed. A symbolic link or an empty File is refused without
 * creating the link's target.
 */
#include "platform/InstanceLock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using nerrow::InstanceLock;

TEST(InstanceLock, IsHeldByOneAtATime)
{
    const nerrow::test::TempFolder temp;
    const auto lockFile = temp.getChildFile("lock");
    auto first = std::make_unique<InstanceLock>(lockFile);
    EXPECT_TRUE(first->isHeld());
    EXPECT_FALSE(first->isHeldElsewhere());
    {
        const InstanceLock second(lockFile);
        EXPECT_FALSE(second.isHeld());
        EXPECT_TRUE(second.isHeldElsewhere());
    }
    first.reset();
    EXPECT_TRUE(InstanceLock(lockFile).isHeld());
}

TEST(InstanceLock, FollowsNoLinkAndNeedsAFile)
{
    const nerrow::test::TempFolder temp;
    const auto target = temp.getChildFile("target");
    const auto lockFile = temp.getChildFile("lock");
    ASSERT_TRUE(target.createSymbolicLink(lockFile, false));

    for (const auto& file : {lockFile, juce::File()})
    {
        const InstanceLock lock(file);
        EXPECT_FALSE(lock.isHeld());
        EXPECT_FALSE(lock.isHeldElsewhere());
    }
    EXPECT_FALSE(target.exists());
}
