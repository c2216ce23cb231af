#include "platform/gui/FontScan.h"

#include <gtest/gtest.h>

namespace
{

juce::Array<juce::File> files(std::initializer_list<const char*> paths)
{
    juce::Array<juce::File> result;
    for (const auto* path : paths)
        result.add(juce::File(path));
    return result;
}

juce::StringPairArray probe(const char* mode)
{
    juce::ChildProcess child;
    juce::StringPairArray fields;
    if (!child.start(juce::StringArray{NERROW_FONT_PROBE, mode}))
        return fields;
    for (const auto& line : juce::StringArray::fromLines(child.readAllProcessOutput().trim()))
        fields.set(line.upToFirstOccurrenceOf(" ", false, false),
                   line.fromFirstOccurrenceOf(" ", false, false));
    return fields;
}

} // namespace

TEST(FontScan, LimitsOnlyWhereDejaVuSansIsTheOnlyPick)
{
    const char* dejavu = "/usr/share/fonts/truetype/dejavu";
    const struct
    {
        const char* name;
        juce::Array<juce::File> fontFiles;
        const char* folder;
    } cases[] = {
        {"DejaVu beside other families",
         files({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
                "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.pfb",
                "/home/u/.fonts/DejaVuSansMono.ttf"}),
         dejavu},
        {"Liberation Sans comes first",
         files({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}),
         ""},
        {"Bitstream Vera Sans comes first",
         files({"/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf",
                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}),
         ""},
        {"Verdana comes first",
         files({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/home/u/.fonts/verdana.ttf"}),
         ""},
        {"Luxi Sans comes first",
         files({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                "/usr/share/fonts/X11/Type1/luxisr.pfb"}),
         ""},
        {"a second copy of DejaVu Sans elsewhere",
         files({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                "/home/u/.fonts/DejaVuSans-Bold.ttf"}),
         ""},
        {"DejaVu Sans without its regular style",
         files({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}), ""},
        {"no fonts", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nerrow::defaultTypefaceFolder(c.fontFiles).getFullPathName(),
                  juce::String(c.folder))
            << c.name;
}

TEST(FontScan, TextLooksTheSameAfterALimitedScan)
{
    if (nerrow::defaultTypefaceFolder(nerrow::listFontFiles()) == juce::File())
        GTEST_SKIP() << "the scan is not limited on this machine's fonts";

    const auto full = probe("full");
    const auto limited = probe("limited");
    ASSERT_TRUE(full.containsKey("drawing")) << "the font probe did not run";
    EXPECT_EQ(limited["family"], "DejaVu Sans");
    EXPECT_EQ(limited["family"], full["family"]);
    EXPECT_EQ(limited["styles"], full["styles"]);
    EXPECT_EQ(limited["drawing"], full["drawing"]);
    // And JUCE did see fewer fonts.
    EXPECT_LT(limited["families"].getIntValue(), full["families"].getIntValue());
}
