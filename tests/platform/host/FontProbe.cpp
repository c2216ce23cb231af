#include "platform/gui/FontScan.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

// nerrow_font_probe full|limited
// Prints the typeface JUCE picks for text, its styles, the number of families JUCE knows, and a
// fingerprint of text drawn in the editor's fonts; with "limited", after limiting JUCE's font
// scan as the program does. Typefaces are process-wide, so each way needs a process of its own.
int main(int argc, char** argv)
{
    const juce::String mode = argc > 1 ? argv[1] : "";
    if (mode == "limited")
        nerrow::limitFontScanToDefaultTypeface();
    else if (mode != "full")
        return 2;

    const auto typeface = juce::Font(15.0f).getTypefacePtr();
    const auto family = typeface != nullptr ? typeface->getName() : juce::String();
    std::cout << "family " << family << "\n"
              << "styles " << juce::Font::findAllTypefaceStyles(family).joinIntoString(",") << "\n"
              << "families " << juce::Font::findAllTypefaceNames().size() << "\n";

    // The captions, the About box's title and its smaller lines.
    juce::Image image(juce::Image::ARGB, 700, 160, true);
    {
        juce::Graphics g(image);
        g.setColour(juce::Colours::black);
        g.setFont(juce::Font(15.0f));
        g.drawText("Control Mode  Msg Type  Firmware Upgrade  About..  0123456789", 0, 0, 700, 22,
                   juce::Justification::centred);
        g.setFont(juce::Font(45.0f, juce::Font::plain).withTypefaceStyle("Bold"));
        g.drawText("Tessark S Wrem", 0, 30, 700, 60, juce::Justification::centredLeft);
        g.setFont(juce::Font(18.0f, juce::Font::plain).withTypefaceStyle("Regular"));
        g.drawText("Version V1.19 (c) Quorvale", 0, 100, 700, 30, juce::Justification::left);
    }
    juce::uint64 hash = 14695981039346656037ULL;
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width * data.pixelStride; ++x)
            hash = (hash ^ data.getLinePointer(y)[x]) * 1099511628211ULL;
    std::cout << "drawing " << juce::String::toHexString((juce::int64) hash) << "\n";
    return 0;
}
