/*
 * Draws the editor's bitmap pictures with JUCE Graphics into transparent ARGB images. These are
 * key beds for a given key count, a jog wheel cut into upper and lower parts, a pitch wheel, a
 * square button, a banner and a logo. Every function builds its image from scratch. Nothing is
 * shared beyond the palette constants and the size constants of PictureArtist. The lit and pressed
 * flags change only colours, highlights and shadows, never an image's size.
 */
#include "tools/pictures/PictureArtist.h"

namespace nerrow::tools
{

namespace
{

const juce::Colour bodyTop{0xff393b41};
const juce::Colour bodyBottom{0xff1e2024};
const juce::Colour felt{0xff7d1f27};
const juce::Colour violet{0xff6655a8};
const juce::Colour charcoal{0xff2a2a30};

juce::Image blank(int width, int height)
{
    // true clears the pixels, so everything not drawn stays transparent.
    return juce::Image(juce::Image::ARGB, width, height, true);
}

// Sans-serif from the fonts every machine of ours has.
juce::Font sans(float height, bool bold)
{
    return juce::Font("DejaVu Sans", height, bold ? juce::Font::bold : juce::Font::plain);
}

// The largest font of the family whose text fits the width.
juce::Font fitted(const juce::String& text, float width, float maxHeight, bool bold)
{
    // The height is scaled in proportion to the overflow. For example, text 200 wide at height 40
    // fitted into 163 gets height 32.6, assuming width grows linearly with height.
    auto font = sans(maxHeight, bold);
    const auto textWidth = font.getStringWidthFloat(text);
    // Text that already fits keeps maxHeight; the font is never enlarged.
    if (textWidth > width)
        font.setHeight(maxHeight * width / textWidth);
    return font;
}

bool isBlackKey(int pitchClass)
{
    // Pitch class 0 is C; the classes listed are the five sharps of an octave.
    switch (pitchClass)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

// Black keys sit off the middle of their gap, as on a real key bed: C#, F# to the left, D#, A#
// to the right. In white-key widths.
float blackKeyOffset(int pitchClass)
{
    // G# (8) keeps offset 0 and sits centred in its gap.
    switch (pitchClass)
    {
    case 1:
        return -0.10f;
    case 3:
        return 0.10f;
    case 6:
        return -0.13f;
    case 10:
        return 0.13f;
    default:
        return 0.0f;
    }
}

void drawWhiteKey(juce::Graphics& g, juce::Rectangle<float> key)
{
    juce::Path shape;
    // Only the bottom corners are rounded; the top edge stays square against the felt strip.
    shape.addRoundedRectangle(key.getX(), key.getY(), key.getWidth(), key.getHeight(), 2.5f, 2.5f,
                              false, false, true, true);
    // The gradient ends 8 px above the bottom, and the rest of the key keeps its end colour.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xfffefefe), key.getX(), key.getY(),
                                           juce::Colour(0xffe4e4e2), key.getX(),
                                           key.getBottom() - 8.0f, false));
    g.fillPath(shape);

    // The front edge of the key, seen from above.
    g.setColour(juce::Colour(0xffcfcfcc));
    // A 6 px strip at the bottom, inset 1 px at the sides and off the bottom so the outline drawn
    // next stays visible.
    g.fillRect(key.withTop(key.getBottom() - 6.0f).reduced(1.0f, 0.0f).withTrimmedBottom(1.0f));

    g.setColour(juce::Colour(0xff8b8b88));
    g.strokePath(shape, juce::PathStrokeType(1.0f));
}

void drawBlackKey(juce::Graphics& g, juce::Rectangle<float> key)
{
    g.setColour(juce::Colours::black.withAlpha(0.28f));
    // The shadow is offset down and right and drawn first, so the key covers all but its edge.
    g.fillRoundedRectangle(key.translated(1.5f, 2.0f), 2.0f);

    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2b2c2f), key.getX(), key.getY(),
                                           juce::Colour(0xff0b0b0c), key.getX(), key.getBottom(),
                                           false));
    g.fillRoundedRectangle(key, 2.0f);

    // The top face, shorter than the key: the front bevel shows below it.
    const auto face = key.reduced(key.getWidth() * 0.14f, 0.0f)
                          .withTrimmedBottom(key.getHeight() * 0.1f)
                          .withTrimmedTop(1.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff4a4b50), face.getX(), face.getY(),
                                           juce::Colour(0xff1c1c1f), face.getX(), face.getBottom(),
                                           false));
    g.fillRoundedRectangle(face, 1.5f);
}

} // namespace

juce::Image PictureArtist::keyBed(int keyCount)
{
    auto image = blank(keyBedWidth, keyBedHeight);
    juce::Graphics g(image);

    // Reduced by half a pixel, so the 1 px outline falls on pixel centres inside the image.
    const auto bounds = image.getBounds().toFloat().reduced(0.5f);
    g.setGradientFill(
        juce::ColourGradient(bodyTop, 0.0f, 0.0f, bodyBottom, 0.0f, (float) keyBedHeight, false));
    g.fillRoundedRectangle(bounds, 7.0f);
    g.setColour(juce::Colour(0xff111214));
    g.drawRoundedRectangle(bounds, 7.0f, 1.0f);

    // The key area keeps an 8 px margin on each side and starts 19 px down, below the felt.
    const juce::Rectangle<float> keys(8.0f, 19.0f, keyBedWidth - 16.0f, 148.0f);
    g.setColour(felt);
    g.fillRect(keys.getX(), keys.getY() - 5.0f, keys.getWidth(), 5.0f);

    // 88 keys run from A, every smaller key bed from C to C.
    const int firstPitchClass = keyCount == 88 ? 9 : 0;
    int whiteCount = 0;
    // White keys are counted first to size them. A 25-key bed from C has 15 white keys; 88 keys
    // from A have 52.
    for (int i = 0; i < keyCount; ++i)
        if (!isBlackKey((firstPitchClass + i) % 12))
            ++whiteCount;

    const float whiteWidth = keys.getWidth() / (float) whiteCount;
    // All white keys are drawn before any black key, so black keys lie on top.
    for (int k = 0; k < whiteCount; ++k)
        drawWhiteKey(
            g, {keys.getX() + (float) k * whiteWidth, keys.getY(), whiteWidth, keys.getHeight()});

    // The felt throws a little shadow over the back of the keys.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.35f), 0.0f, keys.getY(),
                                           juce::Colours::transparentBlack, 0.0f,
                                           keys.getY() + 5.0f, false));
    // The shadow is drawn after the white keys and before the black keys, so only the white keys
    // are darkened.
    g.fillRect(keys.withHeight(5.0f));

    const float blackWidth = whiteWidth * 0.58f;
    const float blackHeight = keys.getHeight() * 0.62f;
    // whitesBefore is the number of white keys left of the current key. A black key centres on the
    // boundary after them, shifted by its offset: C# at i = 1 from C has whitesBefore 1, so its
    // centre is at keys.x + 0.9 whiteWidth.
    int whitesBefore = 0;
    for (int i = 0; i < keyCount; ++i)
    {
        const int pitchClass = (firstPitchClass + i) % 12;
        if (!isBlackKey(pitchClass))
        {
            ++whitesBefore;
            continue;
        }
        const float centre =
            keys.getX() + ((float) whitesBefore + blackKeyOffset(pitchClass)) * whiteWidth;
        drawBlackKey(g, {centre - blackWidth / 2.0f, keys.getY(), blackWidth, blackHeight});
    }

    return image;
}

juce::Image PictureArtist::jogWheel(bool lit)
{
    auto image = blank(wheelSize, wheelSize);
    juce::Graphics g(image);

    const float centre = wheelSize / 2.0f;
    // A square of side 2 × radius around the image centre.
    const auto circle = [centre](float radius) {
        return juce::Rectangle<float>(centre - radius, centre - radius, radius * 2.0f,
                                      radius * 2.0f);
    };

    // Outer ring, lit from above.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff74777e), 0.0f, 0.0f,
                                           juce::Colour(0xff2a2c30), 0.0f, (float) wheelSize,
                                           false));
    g.fillEllipse(circle(37.5f));
    g.setColour(juce::Colour(0xff141517));
    g.drawEllipse(circle(37.0f), 1.0f);

    // Track of the lights.
    g.setColour(juce::Colour(0xff222427));
    g.fillEllipse(circle(30.0f));

    // Arc of lights over the upper half.
    constexpr int lightCount = 11;
    for (int i = 0; i < lightCount; ++i)
    {
        // Eleven lights spaced 15° apart, from -75° to +75°. Because y uses -cos, 0° is straight
        // up.
        const float angle = juce::degreesToRadians(-75.0f + 150.0f * (float) i / (lightCount - 1));
        const float x = centre + 33.8f * std::sin(angle);
        const float y = centre - 33.8f * std::cos(angle);
        if (lit)
        {
            // A lit light gets a translucent halo, then a bright core; an unlit one gets a dull
            // core only.
            g.setColour(juce::Colour(0x60ffc24a));
            g.fillEllipse(x - 3.6f, y - 3.6f, 7.2f, 7.2f);
            g.setColour(juce::Colour(0xffffd36e));
        }
        else
        {
            g.setColour(juce::Colour(0xff8a6630));
        }
        g.fillEllipse(x - 1.9f, y - 1.9f, 3.8f, 3.8f);
        // A small glint above and left of each core, brighter when lit.
        g.setColour(juce::Colours::white.withAlpha(lit ? 0.8f : 0.35f));
        g.fillEllipse(x - 0.9f, y - 1.2f, 1.2f, 1.2f);
    }

    // Grip ticks around the centre.
    g.setColour(juce::Colour(0xff3b3e43));
    // Thirty-six ticks 10° apart, from radius 23.5 to 28, between the centre disc (22) and the
    // edge of the light track (30).
    for (int i = 0; i < 36; ++i)
    {
        const float angle = juce::MathConstants<float>::twoPi * (float) i / 36.0f;
        g.drawLine(centre + 23.5f * std::sin(angle), centre - 23.5f * std::cos(angle),
                   centre + 28.0f * std::sin(angle), centre - 28.0f * std::cos(angle), 1.2f);
    }

    // Dark centre.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff35373c), centre - 6.0f, centre - 8.0f,
                                           juce::Colour(0xff0c0d0e), centre + 14.0f, centre + 18.0f,
                                           true));
    g.fillEllipse(circle(22.0f));
    g.setColour(juce::Colour(0xff4b4e55));
    g.drawEllipse(circle(22.0f), 1.0f);

    // Red light low on the centre.
    const float lightY = centre + 14.0f;
    g.setColour(juce::Colour(0x55ff2020));
    // A translucent glow, then a solid core, then a small highlight above its middle.
    g.fillEllipse(centre - 4.5f, lightY - 4.5f, 9.0f, 9.0f);
    g.setColour(juce::Colour(0xffe82424));
    g.fillEllipse(centre - 2.3f, lightY - 2.3f, 4.6f, 4.6f);
    g.setColour(juce::Colour(0xccffb0b0));
    g.fillEllipse(centre - 1.1f, lightY - 1.6f, 1.4f, 1.4f);

    return image;
}

juce::Image PictureArtist::jogWheelUpper(bool lit)
{
    auto image = blank(wheelSize, upperWheelHeight);
    juce::Graphics g(image);
    // The full wheel is drawn at the top, and the shorter image keeps only its upper
    // upperWheelHeight rows.
    g.drawImageAt(jogWheel(lit), 0, 0);
    return image;
}

juce::Image PictureArtist::jogWheelLower()
{
    auto image = blank(wheelSize, lowerWheelHeight);
    juce::Graphics g(image);
    // The wheel is drawn raised by wheelSize − lowerWheelHeight, so only its bottom
    // lowerWheelHeight rows land in the image.
    g.drawImageAt(jogWheel(false), 0, -(wheelSize - lowerWheelHeight));
    return image;
}

juce::Image PictureArtist::pitchWheel(bool lit)
{
    auto image = blank(19, 49);
    juce::Graphics g(image);

    const auto slot = image.getBounds().toFloat().reduced(0.5f);
    g.setColour(juce::Colour(0xff16171a));
    g.fillRoundedRectangle(slot, 3.0f);
    g.setColour(juce::Colour(0xff3c3e43));
    g.drawRoundedRectangle(slot, 3.0f, 1.0f);

    // The wheel is a cylinder seen from above: bright where it faces the light.
    const juce::Rectangle<float> wheel(3.5f, 4.0f, 12.0f, 41.0f);
    // Both ends share the dark colour, with a light stop at 0.45, so the brightest band lies just
    // above the middle.
    juce::ColourGradient shade(juce::Colour(0xff232428), 0.0f, wheel.getY(),
                               juce::Colour(0xff232428), 0.0f, wheel.getBottom(), false);
    shade.addColour(0.45, juce::Colour(0xff9a9da4));
    g.setGradientFill(shade);
    g.fillRoundedRectangle(wheel, 2.0f);

    g.setColour(juce::Colours::black.withAlpha(0.35f));
    // Grip lines every 3 px; (int) y truncates each to a whole row.
    for (float y = wheel.getY() + 2.5f; y < wheel.getBottom() - 1.0f; y += 3.0f)
        g.drawHorizontalLine((int) y, wheel.getX() + 1.0f, wheel.getRight() - 1.0f);

    const float middle = wheel.getCentreY();
    g.setColour(lit ? juce::Colour(0xffd6ccff) : juce::Colour(0xfff0f0f0));
    // A 2 px mark across the middle of the wheel.
    g.fillRect(wheel.getX() + 1.5f, middle - 1.0f, wheel.getWidth() - 3.0f, 2.0f);

    if (lit)
    {
        g.setColour(violet.brighter(0.6f).withAlpha(0.9f));
        // The lit frame lies 1 px outside the wheel.
        g.drawRoundedRectangle(wheel.expanded(1.0f), 2.5f, 1.5f);
    }
    return image;
}

juce::Image PictureArtist::squareButton(bool pressed)
{
    auto image = blank(33, 34);
    juce::Graphics g(image);

    const juce::Rectangle<float> face(1.0f, 1.0f, 31.0f, 32.0f);
    // Only the unpressed button gets a drop shadow, 1 px below the face.
    if (!pressed)
    {
        g.setColour(juce::Colours::black.withAlpha(0.25f));
        g.fillRoundedRectangle(face.translated(0.0f, 1.0f), 4.0f);
    }

    // The top and bottom colours depend on the state, which changes the direction of the shading.
    const auto top = pressed ? juce::Colour(0xff6aaed9) : juce::Colour(0xffc4e9fc);
    const auto bottom = pressed ? juce::Colour(0xff90cbef) : juce::Colour(0xff78c0ea);
    g.setGradientFill(
        juce::ColourGradient(top, 0.0f, face.getY(), bottom, 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle(face, 4.0f);

    // A pressed button gets an inner shadow at its top edge; an unpressed one gets a gloss band
    // instead.
    if (pressed)
    {
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.3f), 0.0f,
                                               face.getY(), juce::Colours::transparentBlack, 0.0f,
                                               face.getY() + 6.0f, false));
        g.fillRoundedRectangle(face.withHeight(7.0f), 4.0f);
    }
    else
    {
        g.setColour(juce::Colours::white.withAlpha(0.45f));
        g.fillRoundedRectangle(face.reduced(3.0f).withHeight(11.0f), 3.0f);
    }

    g.setColour(pressed ? juce::Colour(0xff3b78a2) : juce::Colour(0xff4d92bf));
    g.drawRoundedRectangle(face, 4.0f, 1.0f);
    return image;
}

juce::Image PictureArtist::productBanner()
{
    auto image = blank(207, 37);
    juce::Graphics g(image);

    const auto bounds = image.getBounds().toFloat().reduced(0.5f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff30323a), 0.0f, 0.0f,
                                           juce::Colour(0xff1a1b1f), 0.0f, 37.0f, false));
    g.fillRoundedRectangle(bounds, 6.0f);
    g.setColour(juce::Colour(0xff0e0f11));
    g.drawRoundedRectangle(bounds, 6.0f, 1.0f);
    g.setColour(violet);
    // An underline from x 12 to 195, leaving 12 px on each side of the 207 px width.
    g.fillRect(12.0f, 30.0f, 183.0f, 2.0f);

    const juce::String name("TESSARK S");
    const juce::String edition("AMBREL III");
    const auto nameFont = sans(19.0f, true);
    const auto editionFont = sans(11.5f, false).withExtraKerningFactor(0.12f);
    const float nameWidth = nameFont.getStringWidthFloat(name);
    const float editionWidth = editionFont.getStringWidthFloat(edition);
    const float gap = 9.0f;
    // Name, gap and edition are centred as one line. For example, widths of 110 and 80 give a
    // total of 199 and a left edge of 4.
    const float left = (207.0f - (nameWidth + gap + editionWidth)) / 2.0f;

    g.setColour(juce::Colour(0xfff4f4f6));
    g.setFont(nameFont);
    // The 2 px extra width leaves slack for rounding, so the text is not cut off.
    g.drawText(name, juce::Rectangle<float>(left, 4.0f, nameWidth + 2.0f, 24.0f),
               juce::Justification::centredLeft, false);
    g.setColour(juce::Colour(0xffbdb2f2));
    g.setFont(editionFont);
    // The edition starts right after the name and gap, 3 px lower, in a shorter box.
    g.drawText(edition,
               juce::Rectangle<float>(left + nameWidth + gap, 7.0f, editionWidth + 2.0f, 20.0f),
               juce::Justification::centredLeft, false);
    return image;
}

juce::Image PictureArtist::logo()
{
    auto image = blank(175, 51);
    juce::Graphics g(image);

    // The word mark fills the picture, so it stays legible at half size.
    const juce::String word("Quorvale");
    // Fitted into 163 px of the 175 px width, leaving 6 px on each side.
    const auto font = fitted(word, 163.0f, 40.0f, true);
    const float wordWidth = font.getStringWidthFloat(word);
    const float left = (175.0f - wordWidth) / 2.0f;
    g.setFont(font);

    const juce::String initial = word.substring(0, 1);
    // The first letter is measured alone, so the rest of the word can start where it ends in
    // another colour.
    const float initialWidth = font.getStringWidthFloat(initial);
    const juce::Rectangle<float> line(left, 2.0f, wordWidth + 2.0f, 42.0f);
    g.setColour(violet);
    g.drawText(initial, line, juce::Justification::centredLeft, false);
    g.setColour(charcoal);
    g.drawText(word.substring(1), line.withTrimmedLeft(initialWidth),
               juce::Justification::centredLeft, false);

    g.setColour(violet);
    // The underline runs under the rest of the word, from 1 px after the initial to 1 px before
    // the word ends.
    g.fillRoundedRectangle(left + initialWidth + 1.0f, 43.0f, wordWidth - initialWidth - 2.0f, 3.0f,
                           1.5f);
    return image;
}

} // namespace nerrow::tools
