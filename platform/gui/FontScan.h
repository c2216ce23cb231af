#pragma once

#include <juce_core/juce_core.h>

namespace nerrow
{

// JUCE on Linux opens every font file under the system's font folders the first time it needs a
// typeface, only to pick its default one: the first installed of Verdana, Bitstream Vera Sans,
// Luxi Sans, Liberation Sans and DejaVu Sans. With the usual fonts that is over a hundred files,
// the longest part of the program's start. Where the pick can only be DejaVu Sans, JUCE is shown
// the one folder that holds it; it picks the same typeface from the same files, so text looks
// exactly as before, and opens a score of files instead.
//
// Call before anything needs a typeface. Does nothing where JUCE_FONT_PATH names the folders
// already, where the font files show a family JUCE prefers to DejaVu Sans, or where DejaVu Sans
// is not in one folder.
void limitFontScanToDefaultTypeface();

// The folder JUCE can be limited to, given the font files it would open: the one folder holding
// every file of DejaVu Sans, when no file of a family JUCE prefers is among them; else none.
juce::File defaultTypefaceFolder(const juce::Array<juce::File>& fontFiles);

// The files JUCE opens to pick its typeface: those it can read (.ttf, .otf, .pfb, .pcf) under
// the font folders of the system's font configuration (/usr/share/fonts, /usr/local/share/fonts,
// the user's fonts under XDG_DATA_HOME and ~/.fonts).
juce::Array<juce::File> listFontFiles();

} // namespace nerrow
