/*
 * Turns a device's name into a product id by wildcard patterns, and a product id into a display
 * name, each through one of two table sets. The global specialFamilySelected picks the set at
 * every call: 1 selects the special tables and any other value the normal ones, so both directions
 * switch together. An id from one set has a name in the other only when listed there too.
 */
#include "core/ProductCatalogue.h"
#include "interp/SharedObjects.h"

// Starts at 0, which selects the normal tables.
int specialFamilySelected = 0;

namespace
{

struct PatternRow
{
    // Any one of them matching gives the row's product; unused places stay null.
    const char* patterns[3];
    int productId;
};

struct ModelName
{
    int productId;
    const char* name;
};

constexpr int none = ProductId::none;

// Tried in order on the lower-cased, trimmed name; the first matching row decides, so a row of no
// product keeps a later, looser row from claiming names it must not.
constexpr PatternRow normalPatterns[] = {
    {{"*halvet pro x*g2*"}, none},
    {{"*halvet pro xs*"}, 130},
    {{"*halvet pro x*"}, 94},
    {{"*halvet?pro?g2*"}, 176},
    {{"*halvet?ex*g2*"}, 177},
    {{"*halvet pro*"}, 79},
    {{"*halvet ex*"}, 89},
    {{"*castrel?m+*k*b*"}, none},
    {{"*castrel*dunmere*"}, none},
    {{"*castrel?m+*"}, 156},
    {{"*castrel?m*g2*"}, none},
    {{"*castrel?m*"}, 117},
    {{"*castrel?x+*"}, 161},
    {{"*castrel?x*"}, 118},
    {{"*castrel?b+*"}, 170},
    {{"*castrel*air*rx*"}, none},
    {{"*castrel*air*"}, none},
    {{"*castrelnano*g2*"}, none},
    {{"*castrelnano*"}, 179},
    {{"*k?plan*"}, 81},
    {{"*dromel*pro*"}, none},
    {{"*dromel*"}, 26},
    {{"*tessark?3x*"}, 147},
    {{"*tessark?4x*"}, 148},
    {{"*tessark?5x*"}, 149},
    {{"*tessark?6x*"}, 150},
    {{"*tessark?8x*"}, 151},
    {{"*tessark?3s?vst*", "*tessark?3s?(ambrel?iii)*"}, 133},
    {{"*tessark?4s?vst*", "*tessark?4s?(ambrel?iii)*"}, 134},
    {{"*tessark?5s?vst*", "*tessark?5s?(ambrel?iii)*"}, 135},
    {{"*tessark?6s?vst*", "*tessark?6s?(ambrel?iii)*"}, 136},
    {{"*tessark?8s?vst*", "*tessark?8s?(ambrel?iii)*"}, 137},
    {{"*tessark?3s*"}, 111},
    {{"*tessark?4s*"}, 112},
    {{"*tessark?5s*"}, 113},
    {{"*tessark?6s*"}, 114},
    {{"*tessark?8s*"}, 126},
    {{"*tessark?3?mini*"}, 108},
    {{"*tessark?4?mini*"}, 109},
    {{"*tessark?3?nano*"}, 141},
    {{"*tessark?4?nano*"}, 142},
    {{"*tessark?5?nano*"}, 143},
    {{"*tessark?6?nano*"}, 144},
    {{"*tessark?8?nano*"}, 145},
    {{"*tess?ark?3*"}, 101},
    {{"*tess?ark?4*"}, 102},
    {{"*tess?ark?5*"}, 103},
    {{"*tess?ark?6*"}, 104},
    {{"*tess?ark?8*"}, 125},
    {{"*pirth*", "*ulvin pro*"}, 49},
    {{"*strell?pro*", "*fenmor?pro*"}, 2049},
    {{"*strell?rx*"}, none},
    {{"*strell*"}, 2048},
};

// Used alone when the special set is in force, so a name that only the normal rows know, such as
// tessark 3s, then gives the default ProductId.
constexpr PatternRow specialPatterns[] = {
    {{"*castrel?m+*k*b*"}, 187},
    {{"*castrel?x*dunmere?v2*"}, 171},
    {{"*castrel?x*dunmere?v1*"}, 158},
    {{"*castrel?m?dunmere*"}, 157},
    {{"*castrel*air*rx*"}, 2052},
    {{"*castrel*air*"}, 186},
    {{"*lumeth?5?g2*", "*lumeth?5?fp*", "*lumeth?5?fs*"}, 99},
    {{"*lumeth?6?g2*", "*selkan?6?fh*"}, 74},
    {{"*lumeth?6?fp*"}, 324},
    {{"*lumeth?8?g2*", "*lumeth?8?fp*", "*selkan?8?fh*"}, 75},
    {{"*strell?rx*"}, 2050},
};

// 110 has no pattern row; it is the code toSysExProductId puts in a header. 186 and 2052 are
// listed here although the normal patterns never yield them.
constexpr ModelName normalNames[] = {
    {26, "Dromels"},
    {49, "Pirth"},
    {79, "HalvetPro"},
    {81, "K-Plank"},
    {89, "HalvetEx"},
    {94, "HalvetPro X"},
    {101, "Tessark 3"},
    {102, "Tessark 4"},
    {103, "Tessark 5"},
    {104, "Tessark 6"},
    {108, "Tessark 3 mini"},
    {109, "Tessark 4 mini"},
    {110, "Tessark S"},
    {111, "Tessark 3S"},
    {112, "Tessark 4S"},
    {113, "Tessark 5S"},
    {114, "Tessark 6S"},
    {117, "Castrel M"},
    {118, "Castrel X"},
    {125, "Tessark 8"},
    {126, "Tessark 8S"},
    {130, "HalvetPro XS"},
    {133, "Tessark 3S (Ambrel III)"},
    {134, "Tessark 4S (Ambrel III)"},
    {135, "Tessark 5S (Ambrel III)"},
    {136, "Tessark 6S (Ambrel III)"},
    {137, "Tessark 8S (Ambrel III)"},
    {141, "Tessark 3 Nano"},
    {142, "Tessark 4 Nano"},
    {143, "Tessark 5 Nano"},
    {144, "Tessark 6 Nano"},
    {145, "Tessark 8 Nano"},
    {147, "Tessark 3X"},
    {148, "Tessark 4X"},
    {149, "Tessark 5X"},
    {150, "Tessark 6X"},
    {151, "Tessark 8X"},
    {156, "Castrel M+"},
    {161, "Castrel X+"},
    {170, "Castrel B+"},
    {176, "HalvetPro G2"},
    {177, "HalvetEx G2"},
    {179, "CastrelNano"},
    {186, "Castrel Air"},
    {2048, "Strell"},
    {2049, "Strell Pro"},
    {2052, "Castrel Air"},
};

// Looked up alone when the special set is in force, so a normal-only id such as 94 then reads
// Unknown.
constexpr ModelName specialNames[] = {
    {74, "lumeth/selkan 6 G2/FH"}, {75, "lumeth/selkan 8 G2/FP/FH"},
    {99, "lumeth 5 G2/FP/FS"},     {157, "Castrel-M Dunmere"},
    {158, "Castrel-X Dunmere"},    {171, "Castrel-X Dunmere 2.0"},
    {186, "Castrel Air"},          {187, "Castrel M+ (Kessbrook)"},
    {324, "lumeth 6 FP"},          {2050, "Strell RX"},
    {2052, "Castrel Air"},
};

bool specialSetInForce()
{
    return specialFamilySelected == 1;
}

template <size_t rowCount>
ProductId findProduct(const PatternRow (&rows)[rowCount], const juce::String& loweredName)
{
    // Rows are tried in order, and within a row its patterns in order; the first match returns.
    // For example, halvet pro x g2 matches the first normal row and gives none, never reaching the
    // row for 94, while halvet pro xs skips that row and stops at 130.
    for (const auto& row : rows)
        for (const char* pattern : row.patterns)
            if (pattern != nullptr && loweredName.matchesWildcard(pattern, true))
                return ProductId(row.productId);

    return {};
}

template <size_t nameCount>
juce::String findName(const ModelName (&names)[nameCount], int productId)
{
    for (const auto& entry : names)
        if (entry.productId == productId)
            return entry.name;

    return "Unknown";
}

} // namespace

ProductId getProductIdFromName(const juce::String& name)
{
    // Lower-casing and trimming first means outer spaces and capitals never stop a match; an empty
    // name matches no row, since every pattern needs letters.
    const auto lowered = name.toLowerCase().trim();
    return specialSetInForce() ? findProduct(specialPatterns, lowered)
                               : findProduct(normalPatterns, lowered);
}

juce::String getProductName(int productId)
{
    // Reads the flag anew like the lookup by name, so an id found before the flag changed may now
    // give Unknown.
    return specialSetInForce() ? findName(specialNames, productId)
                               : findName(normalNames, productId);
}
