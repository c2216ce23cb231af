/*
 * Checks when the font scan may be narrowed to the DejaVu folder, and that narrowing changes
 * nothing that gets drawn. defaultTypefaceFolder is fed hand-built FontFile lists and is expected
 * to name a folder only when DejaVu Sans would be JUCE's pick anyway. listFonts is checked against
 * the machine's real fontconfig and against a configuration JUCE does not read. The last test runs
 * the probe program twice, once per mode, and compares the family, styles and drawing fingerprint
 * each one prints.
 */
#include "platform/gui/FontScan.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using nerrow::FontFile;

namespace
{

// The folder the cases expect back when the scan may be limited; an empty expected string stands
// for juce::File(), whose full path is empty.
constexpr const char* dejavuFolder = "/usr/share/fonts/truetype/dejavu";

// Families are kept in the order given. Passing false for scalable marks a bitmap-only file, which
// the cases expect never to count.
FontFile font(const juce::String& path, std::initializer_list<const char*> families,
              bool scalable = true)
{
    FontFile result{juce::File(path), {}, scalable};
    for (const auto* family : families)
        result.families.add(family);
    return result;
}

// A file in the DejaVu folder that names only DejaVu Sans; every case that expects the folder back
// starts from one of these.
FontFile dejavuSans(const char* name)
{
    return font(juce::String(dejavuFolder) + "/" + name, {"DejaVu Sans"});
}

// Runs the probe binary whose path the build supplies as NERROW_FONT_PROBE, and splits each output
// line at its first space, so "family DejaVu Sans" maps family to DejaVu Sans. If the child cannot
// start, the map stays empty, which the containsKey check in the last test then reports.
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
    const struct
    {
        const char* name;
        std::vector<FontFile> fonts;
        const char* folder;
    } cases[] = {
        {"DejaVu beside other families",
         {dejavuSans("DejaVuSans.ttf"), dejavuSans("DejaVuSans-Bold.ttf"),
          font("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
               {"DejaVu Sans", "DejaVu Sans Condensed"}),
          font("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", {"DejaVu Serif"}),
          font("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.pfb", {"Nimbus Sans"}),
          font("/home/u/.fonts/DejaVuSansMono.ttf", {"DejaVu Sans Mono"})},
         dejavuFolder},
        {"Liberation Sans comes first",
         {dejavuSans("DejaVuSans.ttf"),
          font("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
               {"Liberation Sans"})},
         ""},
        {"Bitstream Vera Sans comes first",
         {font("/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf", {"Bitstream Vera Sans"}),
          dejavuSans("DejaVuSans.ttf")},
         ""},
        {"Verdana comes first, whatever its case",
         {dejavuSans("DejaVuSans.ttf"), font("/home/u/.fonts/verdana.ttf", {"VERDANA"})},
         ""},
        {"Luxi Sans comes first",
         {dejavuSans("DejaVuSans.ttf"),
          font("/usr/share/fonts/X11/Type1/luxisr.pfb", {"Luxi Sans"})},
         ""},
        {"a family JUCE prefers in a file named otherwise",
         {dejavuSans("DejaVuSans.ttf"),
          font("/home/u/.local/share/fonts/sans-regular.ttf", {"Liberation Sans"})},
         ""},
        {"a second copy of DejaVu Sans elsewhere",
         {dejavuSans("DejaVuSans.ttf"),
          font("/home/u/.fonts/DejaVuSans-Bold.ttf", {"DejaVu Sans"})},
         ""},
        {"a copy of DejaVu Sans named otherwise",
         {dejavuSans("DejaVuSans.ttf"), font("/home/u/.fonts/sans.ttf", {"DejaVu Sans"})},
         ""},
        {"families in files JUCE does not open or keeps no face of",
         {dejavuSans("DejaVuSans.ttf"),
          font("/usr/share/fonts/truetype/liberation/LiberationSans.ttc", {"Liberation Sans"}),
          font("/usr/share/fonts/X11/misc/luxi.pcf.gz", {"Luxi Sans"}),
          font("/usr/share/fonts/X11/misc/verdana.pcf", {"Verdana"}, false),
          font("/usr/share/fonts/type1/dejavu/DejaVuSans.t1", {"DejaVu Sans"})},
         dejavuFolder},
        {"DejaVu Sans only as bitmaps",
         {font("/usr/share/fonts/X11/misc/DejaVuSans.pcf", {"DejaVu Sans"}, false)},
         ""},
        {"DejaVu Sans only as a second name",
         {font("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
               {"DejaVu Sans Condensed", "DejaVu Sans"})},
         ""},
        {"no fonts", {}, ""},
    };
    // Taken together, the cases show these rules. Only a family listed first counts as DejaVu
    // Sans. A family JUCE prefers wins whatever its letter case or file name. Any DejaVu Sans file
    // outside the folder rules the limit out. Files JUCE does not load, such as .ttc, .pcf.gz, .t1
    // or non-scalable files, are ignored either way.
    for (const auto& c : cases)
        EXPECT_EQ(nerrow::defaultTypefaceFolder(c.fonts).getFullPathName(), juce::String(c.folder))
            << c.name;
}

TEST(FontScan, FontconfigNamesTheFilesOfDejaVuSans)
{
    const auto fonts = nerrow::listFonts();
    const auto regular =
        std::find_if(fonts.begin(), fonts.end(),
                     [](const FontFile& f) { return f.file.getFileName() == "DejaVuSans.ttf"; });
    ASSERT_NE(regular, fonts.end()) << "fontconfig lists no DejaVuSans.ttf (fonts-dejavu-core)";
    // The first family is the one the cases above treat as a file's family.
    EXPECT_EQ(regular->families[0], "DejaVu Sans");
    EXPECT_TRUE(regular->scalable);
}

TEST(FontScan, ListsNothingFromAConfigurationJuceDoesNotRead)
{
    // A configuration of its own naming the folder of DejaVu Sans, as FONTCONFIG_FILE can give
    // one: its folders need not be those JUCE reads from /etc/fonts/fonts.conf.
    nerrow::test::TempFolder temp;
    const auto conf = temp.getChildFile("fonts.conf");
    // The cache folder is placed inside the temporary folder, so fontconfig writes no cache
    // anywhere else during the run.
    ASSERT_TRUE(conf.replaceWithText(juce::String("<?xml version=\"1.0\"?>\n<fontconfig><dir>") +
                                     dejavuFolder + "</dir><cachedir>" +
                                     temp.getChildFile("cache").getFullPathName() +
                                     "</cachedir></fontconfig>\n"));
    ::setenv("FONTCONFIG_FILE", conf.getFullPathName().toRawUTF8(), 1);
    // FONTCONFIG_FILE is set only around this one call and removed right after, so later tests see
    // the system configuration again.
    const auto fonts = nerrow::listFonts();
    ::unsetenv("FONTCONFIG_FILE");
    // The list is empty even though this configuration names the DejaVu folder, because its
    // folders need not match what JUCE reads.
    EXPECT_TRUE(fonts.empty());
}

TEST(FontScan, TextLooksTheSameAfterALimitedScan)
{
    // Skips where the installed fonts yield no folder, since the limited mode would then narrow
    // nothing.
    if (nerrow::defaultTypefaceFolder(nerrow::listFonts()) == juce::File())
        GTEST_SKIP() << "the scan is not limited on this machine's fonts";

    const auto full = probe("full");
    const auto limited = probe("limited");
    // An empty map means the probe failed to start or to print, so the comparisons below would
    // prove nothing.
    ASSERT_TRUE(full.containsKey("drawing")) << "the font probe did not run";
    EXPECT_EQ(limited["family"], "DejaVu Sans");
    EXPECT_EQ(limited["family"], full["family"]);
    EXPECT_EQ(limited["styles"], full["styles"]);
    // An equal family, equal styles and an equal hash of the drawn pixels in both modes mean the
    // narrowed scan picks the same face.
    EXPECT_EQ(limited["drawing"], full["drawing"]);
    // And JUCE did see fewer fonts.
    EXPECT_LT(limited["families"].getIntValue(), full["families"].getIntValue());
}
