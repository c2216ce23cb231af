#include "platform/gui/FontScan.h"

#include "platform/Utf8.h"

#include <fontconfig/fontconfig.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace nerrow
{

namespace
{

constexpr const char* fontPathVariable = "JUCE_FONT_PATH";
// The first configuration JUCE tries, and fontconfig's own.
constexpr const char* fontsConf = "/etc/fonts/fonts.conf";
constexpr const char* fontExtensions = "ttf;pfb;pcf;otf";
constexpr const char* defaultFamily = "DejaVu Sans";
constexpr const char* preferredFamilies[] = {"Verdana", "Bitstream Vera Sans", "Luxi Sans",
                                             "Liberation Sans"};

template <typename T, void (*destroy)(T*)> struct FcDeleter
{
    void operator()(T* object) const { destroy(object); }
};
template <typename T, void (*destroy)(T*)>
using FcOwned = std::unique_ptr<T, FcDeleter<T, destroy>>;

// JUCE compares family names ignoring case when it picks its typeface.
bool hasPreferredFamily(const FontFile& font)
{
    for (const auto* family : preferredFamilies)
        if (font.families.contains(family, true))
            return true;
    return false;
}

bool readsFontsConf(FcConfig* config)
{
    const FcOwned<FcStrList, FcStrListDone> files(FcConfigGetConfigFiles(config));
    while (const auto* file = FcStrListNext(files.get()))
        if (std::strcmp(reinterpret_cast<const char*>(file), fontsConf) == 0)
            return true;
    return false;
}

// Names as fontconfig read them from the disk and the fonts: empty where not UTF-8, which
// JUCE's strings would read past.
juce::String fromFontconfig(const FcChar8* text)
{
    const auto* chars = reinterpret_cast<const char*>(text);
    const auto size = std::strlen(chars);
    return isValidUtf8(chars, size) ? juce::String::fromUTF8(chars, (int) size) : juce::String();
}

} // namespace

juce::File defaultTypefaceFolder(const std::vector<FontFile>& fonts)
{
    juce::File folder;
    bool named = false;
    for (const auto& font : fonts)
    {
        // Faces JUCE never sees.
        if (!font.scalable || !font.file.hasFileExtension(fontExtensions))
            continue;
        if (hasPreferredFamily(font))
            return {};
        // DejaVu Sans Condensed and Light are styles of DejaVu Sans to JUCE: the whole family
        // lies side by side.
        if (!font.families.contains(defaultFamily, true))
            continue;
        if (folder != juce::File() && font.file.getParentDirectory() != folder)
            return {};
        folder = font.file.getParentDirectory();
        // JUCE finds the faces of its pick by the exact name.
        named = named || font.families[0] == defaultFamily;
    }
    return named ? folder : juce::File();
}

std::vector<FontFile> listFonts()
{
    // Reads the configuration and the caches of its folders; fontconfig opens a font only to
    // mend a cache that is out of date.
    const FcOwned<FcConfig, FcConfigDestroy> config(FcInitLoadConfigAndFonts());
    if (config == nullptr || !readsFontsConf(config.get()))
        return {};
    const FcOwned<FcPattern, FcPatternDestroy> everyFont(FcPatternCreate());
    const FcOwned<FcObjectSet, FcObjectSetDestroy> fields(
        FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_SCALABLE, nullptr));
    const FcOwned<FcFontSet, FcFontSetDestroy> found(
        FcFontList(config.get(), everyFont.get(), fields.get()));
    if (found == nullptr)
        return {};

    std::vector<FontFile> fonts;
    for (int i = 0; i < found->nfont; ++i)
    {
        const auto* pattern = found->fonts[i];
        FcChar8* text = nullptr;
        // A file that cannot be named might hold any family.
        if (FcPatternGetString(pattern, FC_FILE, 0, &text) != FcResultMatch)
            return {};
        const auto path = fromFontconfig(text);
        if (!path.startsWithChar('/'))
            return {};
        FontFile font{juce::File(path), {}, true};
        for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &text) == FcResultMatch; ++n)
            font.families.add(fromFontconfig(text));
        FcBool scalable = FcTrue;
        if (FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) == FcResultMatch)
            font.scalable = scalable != FcFalse;
        fonts.push_back(font);
    }
    return fonts;
}

void limitFontScanToDefaultTypeface()
{
    if (juce::SystemStats::getEnvironmentVariable(fontPathVariable, {}).isNotEmpty())
        return;
    const auto folder = defaultTypefaceFolder(listFonts()).getFullPathName();
    // JUCE splits the variable at these.
    if (folder.isEmpty() || folder.containsAnyOf(";,"))
        return;

    ::setenv(fontPathVariable, folder.toRawUTF8(), 1);
    // JUCE reads the variable once, when it first lists the typefaces; the programs started
    // later (the desktop's file dialog) must not inherit it.
    juce::Font::findAllTypefaceNames();
    ::unsetenv(fontPathVariable);
}

} // namespace nerrow
