/*
 * Tests the embedded pictures in two ways: each resource's raw bytes are read as a PNG header and
 * also decoded through JUCE's ImageCache, and the pictures lookup functions are checked against
 * the BinaryData symbols. The table of expected pictures must follow the resource list's own
 * order, because the second test walks both by the same index.
 */
#include "app/Pictures.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// One expected resource: the lookup name, the file name the list reports, the BinaryData pointer
// and size, and the pixel size the PNG header must give.
struct ExpectedPicture
{
    const char* resourceName;
    const char* fileName;
    const char* data;
    int size;
    int width;
    int height;
};

// In the order of the name lists.
const ExpectedPicture expectedPictures[] = {
    {"monNor_png", "monNor.png", BinaryData::monNor_png, BinaryData::monNor_pngSize, 76, 38},
    {"kbd3_png", "kbd3.png", BinaryData::kbd3_png, BinaryData::kbd3_pngSize, 675, 174},
    {"kbd4_png", "kbd4.png", BinaryData::kbd4_png, BinaryData::kbd4_pngSize, 675, 174},
    {"kbd5_png", "kbd5.png", BinaryData::kbd5_png, BinaryData::kbd5_pngSize, 675, 174},
    {"kbd6_png", "kbd6.png", BinaryData::kbd6_png, BinaryData::kbd6_pngSize, 675, 174},
    {"kbd8_png", "kbd8.png", BinaryData::kbd8_png, BinaryData::kbd8_pngSize, 675, 174},
    {"knoDwn_png", "knoDwn.png", BinaryData::knoDwn_png, BinaryData::knoDwn_pngSize, 76, 39},
    {"knoNor_png", "knoNor.png", BinaryData::knoNor_png, BinaryData::knoNor_pngSize, 76, 39},
    {"pitDwn_png", "pitDwn.png", BinaryData::pitDwn_png, BinaryData::pitDwn_pngSize, 19, 49},
    {"pitNor_png", "pitNor.png", BinaryData::pitNor_png, BinaryData::pitNor_pngSize, 19, 49},
    {"prod_png", "prod.png", BinaryData::prod_png, BinaryData::prod_pngSize, 207, 37},
    {"Bn0Dwn_png", "Bn0Dwn.png", BinaryData::Bn0Dwn_png, BinaryData::Bn0Dwn_pngSize, 33, 34},
    {"Bn0Nor_png", "Bn0Nor.png", BinaryData::Bn0Nor_png, BinaryData::Bn0Nor_pngSize, 33, 34},
    {"QuorvaleLogo_png", "QuorvaleLogo.png", BinaryData::QuorvaleLogo_png,
     BinaryData::QuorvaleLogo_pngSize, 175, 51},
};

// Reads the four bytes most significant first, as PNG stores them; for example 00 00 02 A3 gives 2
// * 256 + 163 = 675, the keyboard pictures' width.
std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
           (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

} // namespace

TEST(Pictures, EachIsAnUninterlacedRgbaPngOfItsSize)
{
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    for (const auto& expected : expectedPictures)
    {
        SCOPED_TRACE(expected.resourceName);
        // 33 bytes hold the 8-byte signature and the whole header chunk (4 length, 4 type, 13
        // data, 4 CRC), so every read below stays in bounds.
        ASSERT_GT(expected.size, 33);
        const auto* bytes = reinterpret_cast<const unsigned char*>(expected.data);
        EXPECT_EQ(0, std::memcmp(bytes, signature, sizeof(signature)));
        // The header chunk comes first: width, height, bit depth, colour type, ..., interlace.
        EXPECT_EQ(0, std::memcmp(bytes + 12, "IHDR", 4));
        EXPECT_EQ((std::uint32_t) expected.width, bigEndian32(bytes + 16));
        EXPECT_EQ((std::uint32_t) expected.height, bigEndian32(bytes + 20));
        // Bit depth 8 with colour type 6 means 8-bit RGBA, which the alpha check after decoding
        // confirms.
        EXPECT_EQ(8, bytes[24]);
        EXPECT_EQ(6, bytes[25]);
        // Offsets 26 and 27 (compression and filter) are skipped; 28 is the interlace flag, 0 for
        // none.
        EXPECT_EQ(0, bytes[28]);

        const auto image = juce::ImageCache::getFromMemory(expected.data, expected.size);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(expected.width, image.getWidth());
        EXPECT_EQ(expected.height, image.getHeight());
        EXPECT_TRUE(image.hasAlphaChannel());
    }
}

TEST(Pictures, NameListsAndDataFollowOneOrder)
{
    // Equal counts first, so the indexed loop below cannot run past either list.
    ASSERT_EQ((int) std::size(expectedPictures), pictures::namedResourceListSize);

    for (int i = 0; i < pictures::namedResourceListSize; ++i)
    {
        const auto& expected = expectedPictures[i];
        SCOPED_TRACE(expected.resourceName);
        EXPECT_STREQ(expected.resourceName, pictures::namedResourceList[i]);
        EXPECT_STREQ(expected.fileName, pictures::originalFilenames[i]);

        int size = -1;
        // The lookup must hand back the very BinaryData pointer, not a copy, and set size to its
        // length.
        EXPECT_EQ(expected.data, pictures::getNamedResource(expected.resourceName, size));
        EXPECT_EQ(expected.size, size);
    }
}

TEST(Pictures, NameLookupMatchesByHashAlone)
{
    struct Case
    {
        const char* name;
        const char* data;
        int size;
    };
    // A failed lookup must leave a null pointer and set size to 0, overwriting the -1 set before
    // each call.
    const Case cases[] = {
        {"kbd5_png", BinaryData::kbd5_png, BinaryData::kbd5_pngSize},
        // A file name is not a resource name.
        {"kbd5.png", nullptr, 0},
        {"", nullptr, 0},
        {nullptr, nullptr, 0},
        // Another text with the same hash as "kbd5_png" ('k' + 1, 'b' - 31).
        {"lCd5_png", BinaryData::kbd5_png, BinaryData::kbd5_pngSize},
        // The same hash only while a byte above 127 counts as negative ('n' + 5, 'g' - 155).
        {"kbd5_ps\xcc", BinaryData::kbd5_png, BinaryData::kbd5_pngSize},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        int size = -1;
        EXPECT_EQ(c.data, pictures::getNamedResource(c.name, size));
        EXPECT_EQ(c.size, size);
    }
}

TEST(Pictures, FileNameLookupTakesOnlyTheListsOwnNames)
{
    // Index 13 is the last of the fourteen entries, index 0 the first; both are the list's own
    // pointers.
    EXPECT_STREQ("QuorvaleLogo.png",
                 pictures::getNamedResourceOriginalFilename(pictures::namedResourceList[13]));
    EXPECT_STREQ("monNor.png",
                 pictures::getNamedResourceOriginalFilename(pictures::namedResourceList[0]));

    // The same text at another address is not an element of the list.
    char copy[] = "kbd3_png";
    // The lookup compares by address, so equal text in a local array finds nothing.
    EXPECT_EQ(nullptr, pictures::getNamedResourceOriginalFilename(copy));
    EXPECT_EQ(nullptr, pictures::getNamedResourceOriginalFilename(nullptr));
}
