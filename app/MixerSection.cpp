/*
 * Lays out the keyboard picture from one table. buttonPlaces gives each button's control id, kind,
 * label, bounds and flags, and the constructor, resized and refreshFromMapping all walk it in the
 * same order. Button i therefore stands for entry i. Labels exist only for entries that have one,
 * so that list is shorter and is indexed by its own counter. Pictures are added first so the
 * buttons lie above them, and refreshFromMapping can run again to rebind every button to the
 * current mapping.
 */
#include "app/MixerSection.h"
#include "interp/SharedObjects.h"

#include "BinaryData.h"
#include "core/ControlIds.h"
#include "core/QuenPlus.h"

namespace
{

struct ButtonPlace
{
    // The control the button stands for, or the id an inert button looks up (41 to 43).
    int id;
    // A ControlKind value. noKind leaves the button's own kind as it is.
    int kind;
    const char* label;
    juce::Rectangle<int> bounds;
    bool disabled;
    // A transparent button shows the picture beneath it instead of a button face.
    bool transparent;
};

constexpr int noKind = ControlKind::none;

// In the order the buttons are created; a null label means the button has none.
const ButtonPlace buttonPlaces[] = {
    {1, ControlKind::button, "Flip", {146, 54, 25, 25}, false, false},
    {2, ControlKind::button, "R", {177, 54, 25, 25}, false, false},
    {3, ControlKind::button, "W", {208, 54, 25, 25}, false, false},
    {4, ControlKind::button, "<<", {146, 92, 25, 25}, false, false},
    {5, ControlKind::button, ">>", {177, 92, 25, 25}, false, false},
    {6, ControlKind::button, "Loop", {208, 92, 25, 25}, false, false},
    {7, ControlKind::button, "Stop", {146, 130, 25, 25}, false, false},
    {8, ControlKind::button, "Play", {177, 130, 25, 25}, false, false},
    {9, ControlKind::button, "Rec", {208, 130, 25, 25}, false, false},
    {10, ControlKind::button, "1<", {36, 135, 25, 25}, true, false},
    {11, ControlKind::button, "REC", {67, 135, 25, 25}, false, false},
    {12, ControlKind::button, ">1", {36, 173, 25, 25}, true, false},
    {13, ControlKind::button, "SOLO", {67, 173, 25, 25}, false, false},
    {14, ControlKind::button, "<<8", {36, 214, 25, 25}, true, false},
    {15, ControlKind::button, "MUTE", {67, 214, 25, 25}, false, false},
    {16, ControlKind::button, "8>>", {36, 252, 25, 25}, true, false},
    {17, ControlKind::button, nullptr, {64, 51, 76, 37}, false, true},
    {18, ControlKind::jogWheel, nullptr, {64, 13, 76, 39}, false, true},
    {19, ControlKind::button, "Prog", {208, 17, 25, 25}, false, false},
    {20, ControlKind::button, "Jog", {146, 17, 25, 25}, false, false},
    {21, ControlKind::fader, nullptr, {108, 102, 18, 175}, false, false},
    {23, ControlKind::button, "Master", {67, 252, 25, 25}, true, false},
    {31, ControlKind::piano, nullptr, {257, 59, 675, 174}, false, true},
    {32, ControlKind::pedalAndWheel, "Sus", {704, 240, 30, 28}, false, false},
    {33, ControlKind::pedalAndWheel, "Expr", {818, 240, 30, 28}, false, false},
    {34, ControlKind::pedalAndWheel, "Pitch", {147, 222, 19, 49}, false, false},
    {35, ControlKind::pedalAndWheel, "Mod", {212, 222, 19, 49}, false, false},
    {41, noKind, "Tran", {146, 179, 25, 25}, true, false},
    {42, noKind, "<Oct", {178, 179, 25, 25}, true, false},
    {43, noKind, "ave>", {207, 179, 25, 25}, true, false},
};

// The same rectangles as the buttons of controls 31, 18 and 17, so those transparent buttons sit
// exactly over their pictures.
const juce::Rectangle<int> keyBedBounds{257, 59, 675, 174};
const juce::Rectangle<int> upperWheelBounds{64, 13, 76, 39};
const juce::Rectangle<int> lowerWheelBounds{64, 51, 76, 37};

// The 0x70 alpha lets the picture show through a selected control.
const juce::Colour selectedColour{0x706655a8};
const juce::Colour transparentColour{0x00000000};

constexpr int labelWidth = 40;
constexpr int labelHeight = 13;

juce::Image pictureFromMemory(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

// Under its button, overlapping the button's last pixel row.
juce::Rectangle<int> labelBoundsUnder(juce::Rectangle<int> button)
{
    // For the Flip button at (146, 54), 25 wide: x = 146 + 12 - 20 = 138 and y = 54 + 25 - 1 = 78.
    // This gives a 40 by 13 label centred under it.
    return {button.getX() + button.getWidth() / 2 - labelWidth / 2, button.getBottom() - 1,
            labelWidth, labelHeight};
}

} // namespace

MixerSection::MixerSection()
    : keyBedImage(pictureFromMemory(BinaryData::kbd3_png, BinaryData::kbd3_pngSize)),
      upperWheelImage(pictureFromMemory(BinaryData::knoNor_png, BinaryData::knoNor_pngSize)),
      lowerWheelImage(pictureFromMemory(BinaryData::monNor_png, BinaryData::monNor_pngSize))
{
    // Added back to front: pictures, labels, then the buttons above them.
    keyBedPicture = std::make_unique<juce::ImageComponent>();
    upperWheelPicture = std::make_unique<juce::ImageComponent>();
    lowerWheelPicture = std::make_unique<juce::ImageComponent>();
    keyBedPicture->setImage(keyBedImage);
    upperWheelPicture->setImage(upperWheelImage);
    lowerWheelPicture->setImage(lowerWheelImage);
    addAndMakeVisible(*keyBedPicture);
    addAndMakeVisible(*upperWheelPicture);
    addAndMakeVisible(*lowerWheelPicture);

    for (const auto& place : buttonPlaces)
    {
        // Skipping unlabelled entries keeps the labels in the order resized reads them.
        if (place.label == nullptr)
            continue;
        auto* label = labels.add(new juce::Label({}, place.label));
        label->setFont(juce::Font(15.0f, juce::Font::plain).withTypefaceStyle("Regular"));
        label->setJustificationType(juce::Justification::centred);
        label->setEditable(false, false, false);
        label->setColour(juce::Label::textColourId, juce::Colour(0xff000000));
        label->setColour(juce::Label::backgroundColourId, transparentColour);
        addAndMakeVisible(label);
    }

    for (const auto& place : buttonPlaces)
    {
        // Buttons are added in table order, so buttons[i] belongs to buttonPlaces[i].
        auto* button = buttons.add(new MappableButton());
        addAndMakeVisible(button);
        button->addListener(this);
        button->setButtonText({});
        if (place.disabled)
        {
            button->setEnabled(false);
            // Besides greying out, the button lets every click pass to the components beneath it.
            button->setInterceptsMouseClicks(false, false);
        }
    }

    // Binds before the first layout, so every button has its kind and id from the start.
    refreshFromMapping();
    setSize(600, 400);
}

MixerSection::~MixerSection()
{
    // Deletes in the reverse order of creation: buttons, then labels, then pictures.
    buttons.clear();
    labels.clear();
    lowerWheelPicture.reset();
    upperWheelPicture.reset();
    keyBedPicture.reset();
}

void MixerSection::paint(juce::Graphics&) {}

void MixerSection::resized()
{
    keyBedPicture->setBounds(keyBedBounds);
    upperWheelPicture->setBounds(upperWheelBounds);
    lowerWheelPicture->setBounds(lowerWheelBounds);

    int labelIndex = 0;
    for (size_t i = 0; i < std::size(buttonPlaces); ++i)
    {
        const auto& place = buttonPlaces[i];
        // The key bed button takes the picture's bounds that were just set, so it follows
        // keyBedBounds.
        const auto bounds = isPianoControl(place.id) ? keyBedPicture->getBounds() : place.bounds;
        buttons[(int) i]->setBounds(bounds);
        if (place.label != nullptr)
            labels[labelIndex++]->setBounds(labelBoundsUnder(bounds));
    }
}

void MixerSection::buttonClicked(juce::Button*) {}

void MixerSection::refreshFromMapping()
{
    // Shares the service's tree: what the buttons write lands in the current mode's map.
    const auto mapping = QuenPlus::getInstance()->getCurrentMapping();

    for (size_t i = 0; i < std::size(buttonPlaces); ++i)
    {
        const auto& place = buttonPlaces[i];
        auto* button = buttons[(int) i];
        // Entries 41 to 43 keep the kind the button already has, which is none on the first pass.
        if (place.kind != noKind)
            button->setKind(place.kind);
        // If the mapping has no control with this id and gives an empty tree, the button's id
        // becomes 0.
        button->bindToControl(mapping.getControlWithId(place.id));

        // Replaces the button's own green on-colour with the selection colour.
        button->setColour(juce::TextButton::buttonOnColourId, selectedColour);
        if (place.transparent)
            button->setColour(juce::TextButton::buttonColourId, transparentColour);
    }
}
