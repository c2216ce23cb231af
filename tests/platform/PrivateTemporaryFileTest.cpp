/*
 * Checks that PrivateTemporaryFile creates an empty regular file, owned by this user with mode
 * 0600. Its name must have at least 32 characters before the given suffix and differ for each
 * instance. The file must be deleted when the object is destroyed.
 */
#include "platform/PrivateTemporaryFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(PrivateTemporaryFile, IsANewPrivateFileUnderARandomNameDeletedAtTheEnd)
{
    juce::File first;
    {
        const nerrow::PrivateTemporaryFile one(".bin");
        const nerrow::PrivateTemporaryFile two(".bin");
        first = one.getFile();

        ASSERT_TRUE(first.existsAsFile());
        EXPECT_NE(first, two.getFile());
        EXPECT_TRUE(first.getFileName().endsWith(".bin"));
        // 128 random bits, so the name cannot be guessed and planted in advance.
        EXPECT_GE(first.getFileNameWithoutExtension().length(), 32);
        EXPECT_EQ(first.getSize(), 0);

        struct stat info
        {
        };
        ASSERT_EQ(::lstat(first.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_uid, ::getuid());
    }
    EXPECT_FALSE(first.exists());
}
