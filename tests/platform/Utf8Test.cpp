/*
 * Checks isValidUtf8 against byte strings that must pass or fail, each measured with strlen. One
 * extra string holds an embedded NUL, so its length is given explicitly, and it must fail.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Utf8, IsCheckedStrictly)
{
    const struct
    {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x8E\xB9", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xFF", false},
        {"\xC3", false},
        {"\xC0\xAF", false},
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},
        {"\xE2\x28\xA1", false},
    };

    for (const auto& c : cases)
        EXPECT_EQ(nerrow::isValidUtf8(c.bytes, std::strlen(c.bytes)), c.valid) << c.bytes;

    EXPECT_FALSE(nerrow::isValidUtf8("a\0b", 3));
}
