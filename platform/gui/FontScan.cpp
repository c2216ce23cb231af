#include "platform/gui/FontScan.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace nerrow
{

namespace
{

constexpr const char* fontPathVariable = "JUCE_FONT_PATH";
constexpr const char* fontExtensions = "ttf;pfb;pcf;otf";

// How the files of the families JUCE picks before DejaVu Sans are named: Verdana, Bitstream
// Vera Sans (Vera.ttf, VeraBd.ttf...), Luxi Sans (luxisr.ttf...), Liberation Sans.
constexpr const char* preferredFamilyFilePrefixes[] = {"verdana", "vera", "luxis",
                                                       "liberationsans"};

bool isPreferredFamilyFile(const juce::File& file)
{
    for (const auto* prefix : preferredFamilyFilePrefixes)
        if (file.getFileName().startsWithIgnoreCase(prefix))
            return true;
    return false;
}

// DejaVuSans.ttf, DejaVuSans-Bold.ttf, DejaVuSansCondensed.ttf...: one family, whose styles JUCE
// needs side by side. DejaVu Sans Mono is a family of its own.
bool isDefaultFamilyFile(const juce::File& file)
{
    const auto name = file.getFileName();
    return name.startsWithIgnoreCase("DejaVuSans") && !name.startsWithIgnoreCase("DejaVuSansMono");
}

} // namespace

juce::File defaultTypefaceFolder(const juce::Array<juce::File>& fontFiles)
{
    juce::File folder;
    bool hasRegular = false;
    for (const auto& file : fontFiles)
    {
        if (isPreferredFamilyFile(file))
            return {};
        if (!isDefaultFamilyFile(file))
            continue;
        if (folder != juce::File() && file.getParentDirectory() != folder)
            return {};
        folder = file.getParentDirectory();
        hasRegular = hasRegular || file.getFileName().equalsIgnoreCase("DejaVuSans.ttf");
    }
    return hasRegular ? folder : juce::File();
}

juce::Array<juce::File> listFontFiles()
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    auto dataHome = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}).trim();
    const auto userData = dataHome.isEmpty() || !juce::File::isAbsolutePath(dataHome)
                              ? home.getChildFile(".local/share")
                              : juce::File(dataHome);

    juce::Array<juce::File> files;
    for (const auto& folder : {juce::File("/usr/share/fonts"), juce::File("/usr/local/share/fonts"),
                               userData.getChildFile("fonts"), home.getChildFile(".fonts")})
    {
        if (!folder.isDirectory())
            continue;
        for (const auto& entry :
             juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFiles))
            if (entry.getFile().hasFileExtension(fontExtensions))
                files.add(entry.getFile());
    }
    return files;
}

void limitFontScanToDefaultTypeface()
{
    if (juce::SystemStats::getEnvironmentVariable(fontPathVariable, {}).isNotEmpty())
        return;
    const auto folder = defaultTypefaceFolder(listFontFiles()).getFullPathName();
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
