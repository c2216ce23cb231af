/*
 * Checks the lookup between product names and numeric product ids in both directions, under the
 * two name sets that the global specialFamilySelected switches between. Each row of a name table
 * goes to getProductIdFromName twice, as written and through disguised, so a row passes only if
 * letter case and surrounding blanks make no difference. An expected id of 2000 means the name
 * must give no product. getProductName is checked id by id with the switch at 0 and at 1, and the
 * fixture's TearDown puts the switch back to 0 so each test starts from the normal set.
 */
#include "core/ProductCatalogue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// One expected lookup: a name as a system might list it, and the id getProductIdFromName must give
// for it, or 2000 where it must give none.
struct NameCase
{
    const char* name;
    int productId;
};

// One name for each row, chosen so that no earlier row claims it.
const std::vector<NameCase> normalRows = {
    {"Halvet Pro X G2", 2000},
    {"Halvet Pro XS", 130},
    {"Halvet Pro X", 94},
    {"Halvet Pro G2", 176},
    {"Halvet Ex G2", 177},
    {"Halvet Pro", 79},
    {"Halvet Ex", 89},
    {"Castrel M+ Kessbrook", 2000},
    {"Castrel M Dunmere", 2000},
    {"Castrel M+", 156},
    {"Castrel M G2", 2000},
    {"Castrel M", 117},
    {"Castrel X+", 161},
    {"Castrel X", 118},
    {"Castrel B+", 170},
    {"Castrel Air RX", 2000},
    {"Castrel Air", 2000},
    {"CastrelNano G2", 2000},
    {"CastrelNano", 179},
    {"K-Plank", 81},
    {"Dromels Pro", 2000},
    {"Dromels", 26},
    {"Tessark 3X", 147},
    {"Tessark 4X", 148},
    {"Tessark 5X", 149},
    {"Tessark 6X", 150},
    {"Tessark 8X", 151},
    {"Tessark 3S VST", 133},
    {"Tessark 3S (Ambrel III)", 133},
    {"Tessark 4S VST", 134},
    {"Tessark 4S (Ambrel III)", 134},
    {"Tessark 5S VST", 135},
    {"Tessark 5S (Ambrel III)", 135},
    {"Tessark 6S VST", 136},
    {"Tessark 6S (Ambrel III)", 136},
    {"Tessark 8S VST", 137},
    {"Tessark 8S (Ambrel III)", 137},
    {"Tessark 3S", 111},
    {"Tessark 4S", 112},
    {"Tessark 5S", 113},
    {"Tessark 6S", 114},
    {"Tessark 8S", 126},
    {"Tessark 3 mini", 108},
    {"Tessark 4 mini", 109},
    {"Tessark 3 Nano", 141},
    {"Tessark 4 Nano", 142},
    {"Tessark 5 Nano", 143},
    {"Tessark 6 Nano", 144},
    {"Tessark 8 Nano", 145},
    {"Tess-Ark 3", 101},
    {"Tess-Ark 4", 102},
    {"Tess-Ark 5", 103},
    {"Tess-Ark 6", 104},
    {"Tess-Ark 8", 125},
    {"Pirth", 49},
    {"Ulvin Pro", 49},
    {"Strell Pro", 2049},
    {"Fenmor Pro", 2049},
    {"Strell RX", 2000},
    {"Strell", 2048},
    // Ports as the system lists them, and names that fit no row.
    {"2- Tessark 5S (Ambrel III)", 135},
    {"MIDIOUT2 (Tessark 3S VST)", 133},
    {"Microsoft GS Wavetable Synth", 2000},
    {"Midi Through Port-0", 2000},
    {"Tessark 3", 2000},
    {"", 2000},
    {"   ", 2000},
};

// Rows checked with specialFamilySelected at 1. Some names, such as "Castrel M Dunmere", give 2000
// in the normal set but a product here, and normal-set names such as "Castrel M+" must give none.
const std::vector<NameCase> specialRows = {
    {"Castrel M+ Kessbrook", 187},
    {"Castrel X Dunmere V2", 171},
    {"Castrel X Dunmere V1", 158},
    {"Castrel M Dunmere", 157},
    {"Castrel Air RX", 2052},
    {"Castrel Air", 186},
    {"Lumeth 5 G2", 99},
    {"Lumeth 5 FP", 99},
    {"Lumeth 5 FS", 99},
    {"Lumeth 6 G2", 74},
    {"Selkan 6 FH", 74},
    {"Lumeth 6 FP", 324},
    {"Lumeth 8 G2", 75},
    {"Lumeth 8 FP", 75},
    {"Selkan 8 FH", 75},
    {"Strell RX", 2050},
    // Names of the normal set mean nothing here.
    {"Castrel M+", 2000},
    {"Strell", 2000},
    {"", 2000},
};

// The same name as a user's system might list it: other letter case, blanks around it.
juce::String disguised(const juce::String& name)
{
    juce::String result;
    for (int i = 0; i < name.length(); ++i)
    {
        // Case alternates by position, so "Pirth" becomes "PiRtH": upper at even indices, lower at
        // odd ones.
        const auto c = juce::String::charToString(name[i]);
        result += (i % 2 == 0) ? c.toUpperCase() : c.toLowerCase();
    }
    // A space and a tab before, two spaces after, so a lookup must trim both ends; for "" this
    // leaves only blanks, which must still give no product.
    return " \t" + result + "  ";
}

// Each row is checked plain and disguised, and a failing check prints the exact text that was
// looked up, so a failure shows which of the two forms broke.
void expectRows(const std::vector<NameCase>& rows)
{
    for (const auto& row : rows)
    {
        EXPECT_EQ(getProductIdFromName(row.name).valueOrNone(), row.productId) << row.name;
        const auto other = disguised(row.name);
        EXPECT_EQ(getProductIdFromName(other).valueOrNone(), row.productId) << other;
    }
}

class ProductCatalogueTest : public ::testing::Test
{
protected:
    // specialFamilySelected is global state read by both lookups; without this reset a test that
    // sets it to 1 would change the results of whichever test runs next.
    void TearDown() override { specialFamilySelected = 0; }
};

TEST_F(ProductCatalogueTest, NormalSetGivesEachRowsProductInRowOrder)
{
    expectRows(normalRows);
}

TEST_F(ProductCatalogueTest, SpecialSetGivesEachRowsProductInRowOrder)
{
    specialFamilySelected = 1;
    expectRows(specialRows);
}

TEST_F(ProductCatalogueTest, EveryKeyboardNameIsUnknownWhileTheSpecialSetIsInForce)
{
    specialFamilySelected = 1;
    for (const auto& row : normalRows)
    {
        // Only ids 133 to 137 are checked: the "VST" and "(Ambrel III)" rows and the two port
        // names that carry them. Each of those names must give none under the special set.
        if (row.productId < 133 || row.productId > 137)
            continue;
        EXPECT_TRUE(getProductIdFromName(row.name).isNone()) << row.name;
        EXPECT_EQ(getProductName(row.productId), "Unknown");
    }
}

TEST_F(ProductCatalogueTest, OnlyTheValueOneSelectsTheSpecialSet)
{
    // Any value other than 1, here 0, 2 and -1, leaves the normal set in force: "Tessark 3S VST"
    // still gives 133, and 2050, an id of the special set, has no name.
    for (const int flag : {0, 2, -1})
    {
        specialFamilySelected = flag;
        EXPECT_EQ(getProductIdFromName("Tessark 3S VST").valueOrNone(), 133) << flag;
        EXPECT_EQ(getProductName(2050), "Unknown") << flag;
    }
}

TEST_F(ProductCatalogueTest, ModelNamesOfBothSets)
{
    // The name getProductName must give for one id with specialFamilySelected at 0 and at 1;
    // "Unknown" is what an id outside the set in force gets.
    struct NameOfId
    {
        int productId;
        const char* normal;
        const char* special;
    };
    const std::vector<NameOfId> names = {
        {26, "Dromels", "Unknown"},
        {49, "Pirth", "Unknown"},
        {74, "Unknown", "lumeth/selkan 6 G2/FH"},
        {75, "Unknown", "lumeth/selkan 8 G2/FP/FH"},
        {79, "HalvetPro", "Unknown"},
        {81, "K-Plank", "Unknown"},
        {89, "HalvetEx", "Unknown"},
        {94, "HalvetPro X", "Unknown"},
        {99, "Unknown", "lumeth 5 G2/FP/FS"},
        {101, "Tessark 3", "Unknown"},
        {102, "Tessark 4", "Unknown"},
        {103, "Tessark 5", "Unknown"},
        {104, "Tessark 6", "Unknown"},
        {108, "Tessark 3 mini", "Unknown"},
        {109, "Tessark 4 mini", "Unknown"},
        {110, "Tessark S", "Unknown"},
        {111, "Tessark 3S", "Unknown"},
        {112, "Tessark 4S", "Unknown"},
        {113, "Tessark 5S", "Unknown"},
        {114, "Tessark 6S", "Unknown"},
        {117, "Castrel M", "Unknown"},
        {118, "Castrel X", "Unknown"},
        {125, "Tessark 8", "Unknown"},
        {126, "Tessark 8S", "Unknown"},
        {130, "HalvetPro XS", "Unknown"},
        {133, "Tessark 3S (Ambrel III)", "Unknown"},
        {134, "Tessark 4S (Ambrel III)", "Unknown"},
        {135, "Tessark 5S (Ambrel III)", "Unknown"},
        {136, "Tessark 6S (Ambrel III)", "Unknown"},
        {137, "Tessark 8S (Ambrel III)", "Unknown"},
        {141, "Tessark 3 Nano", "Unknown"},
        {142, "Tessark 4 Nano", "Unknown"},
        {143, "Tessark 5 Nano", "Unknown"},
        {144, "Tessark 6 Nano", "Unknown"},
        {145, "Tessark 8 Nano", "Unknown"},
        {147, "Tessark 3X", "Unknown"},
        {148, "Tessark 4X", "Unknown"},
        {149, "Tessark 5X", "Unknown"},
        {150, "Tessark 6X", "Unknown"},
        {151, "Tessark 8X", "Unknown"},
        {156, "Castrel M+", "Unknown"},
        {157, "Unknown", "Castrel-M Dunmere"},
        {158, "Unknown", "Castrel-X Dunmere"},
        {161, "Castrel X+", "Unknown"},
        {170, "Castrel B+", "Unknown"},
        {171, "Unknown", "Castrel-X Dunmere 2.0"},
        {176, "HalvetPro G2", "Unknown"},
        {177, "HalvetEx G2", "Unknown"},
        {179, "CastrelNano", "Unknown"},
        {186, "Castrel Air", "Castrel Air"},
        {187, "Unknown", "Castrel M+ (Kessbrook)"},
        {324, "Unknown", "lumeth 6 FP"},
        {2000, "Unknown", "Unknown"},
        {2048, "Strell", "Unknown"},
        {2049, "Strell Pro", "Unknown"},
        {2050, "Unknown", "Strell RX"},
        {2052, "Castrel Air", "Castrel Air"},
        {0, "Unknown", "Unknown"},
        {-1, "Unknown", "Unknown"},
    };

    for (const auto& entry : names)
    {
        // The switch is set before each call, so the order of the entries has no effect. Ids 186
        // and 2052 give "Castrel Air" under both sets, while 0, -1 and 2000 give "Unknown" under
        // both.
        specialFamilySelected = 0;
        EXPECT_EQ(getProductName(entry.productId), entry.normal) << entry.productId;
        specialFamilySelected = 1;
        EXPECT_EQ(getProductName(entry.productId), entry.special) << entry.productId;
    }
}

TEST(ProductCatalogueProductId, NoneValidityAndEquality)
{
    // A default-built ProductId is none, reads back as 2000 through valueOrNone, and equals
    // ProductId(2000), so 2000 and the unset state cannot be told apart.
    const ProductId unset;
    EXPECT_TRUE(unset.isNone());
    EXPECT_FALSE(unset.isValid());
    EXPECT_EQ(unset.valueOrNone(), 2000);
    EXPECT_EQ(unset, ProductId(2000));

    const ProductId keyboard(133);
    EXPECT_FALSE(keyboard.isNone());
    EXPECT_TRUE(keyboard.isValid());
    EXPECT_EQ(keyboard.valueOrNone(), 133);
    EXPECT_EQ(keyboard, ProductId(133));
    EXPECT_NE(keyboard, ProductId(134));
    EXPECT_NE(keyboard, unset);

    // isKnownProduct accepts 0, even though getProductName calls 0 "Unknown" in both sets, and
    // refuses 2000, the none value.
    EXPECT_TRUE(isKnownProduct(0));
    EXPECT_FALSE(isKnownProduct(2000));
}

} // namespace
