#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace nerrow
{

// JUCE on Linux, the first time it needs a typeface, opens every .ttf, .otf, .pfb and .pcf file
// under the <dir> folders of /etc/fonts/fonts.conf (or under the folders JUCE_FONT_PATH names
// instead), only to pick its default one: the first installed of Verdana, Bitstream Vera Sans,
// Luxi Sans, Liberation Sans and DejaVu Sans. With the usual fonts that is about a hundred files,
// the longest part of the program's start. Where the pick can only be DejaVu Sans, JUCE is shown
// the one folder that holds it; it picks the same typeface from the same files, so text looks
// exactly as before, and opens a score of files instead. fontconfig, which reads the same
// fonts.conf, tells from its cache which file holds which family, without opening a font.
//
// Call before anything needs a typeface. Does nothing where JUCE_FONT_PATH names the folders
// already, where fontconfig did not read /etc/fonts/fonts.conf, where a font file shows a family
// JUCE prefers to DejaVu Sans, or where DejaVu Sans is not in one folder.
void limitFontScanToDefaultTypeface();

// A font, as fontconfig's cache describes it.
struct FontFile
{
    juce::File file;
    // Every name of its family; fontconfig gives first the one FreeType, and so JUCE, uses.
    juce::StringArray families;
    // JUCE keeps only scalable faces.
    bool scalable = true;
};

// The folder JUCE can be limited to, given the fonts fontconfig knows: the one folder holding
// every file of DejaVu Sans, when no file JUCE opens holds a family JUCE prefers; else none.
juce::File defaultTypefaceFolder(const std::vector<FontFile>& fonts);

// Every font fontconfig knows, from its cache: those under the folders /etc/fonts/fonts.conf
// names, which are JUCE's, and under any the files it includes add (Debian's add none). Empty
// where fontconfig read another configuration, whose folders need not be JUCE's.
std::vector<FontFile> listFonts();

} // namespace nerrow
