#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nerrow::tools
{

// Draws the editor's pictures. Every picture is an ARGB image, so it is written as an RGBA PNG.
class PictureArtist
{
public:
    // A key bed of 25, 37, 49, 61 or 88 keys on the one canvas all models share.
    static juce::Image keyBed(int keyCount);

    // The jog wheel drawn whole and cut in two: the upper half with its arc of lights, the
    // lower half with the dark centre and its red light. The halves share one pixel row.
    static juce::Image jogWheelUpper(bool lit);
    static juce::Image jogWheelLower();

    static juce::Image pitchWheel(bool lit);
    static juce::Image squareButton(bool pressed);
    static juce::Image productBanner();
    static juce::Image logo();

    static constexpr int keyBedWidth = 675;
    static constexpr int keyBedHeight = 174;
    static constexpr int wheelSize = 76;
    static constexpr int upperWheelHeight = 39;
    static constexpr int lowerWheelHeight = 38;

private:
    static juce::Image jogWheel(bool lit);
};

} // namespace nerrow::tools
