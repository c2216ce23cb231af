#include "app/AboutComponent.h"
#include "interp/SharedObjects.h"

#include <cstring>

namespace
{

const char* const productTitle = NERROW_PRODUCT_NAME;
const char* const copyrightNotice = "Copyright (c) Quorvale. All rights reserved.";
const char* const webSiteAddress = "https://www.quorvale.example/";
const char* const versionNumber = NERROW_VERSION;
const char* const buildCode = "37";

const juce::Colour lightText(0xffeeeeee);

// Makes a label read-only on click, double click and focus loss, with the given font and
// alignment, light text and a transparent editor background. The title, notice and version labels
// all go through it.
void styleLabel(juce::Label& label, const juce::Font& font, juce::Justification justification)
{
    label.setFont(font);
    label.setJustificationType(justification);
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, lightText);
    label.setColour(juce::TextEditor::textColourId, lightText);
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
}

} // namespace

// Counted once at start-up from the untranslated notice constant, not from the text the label
// shows after TRANS.
const int copyrightTextLength = static_cast<int>(std::strlen(copyrightNotice));

AboutComponent::AboutComponent()
{
    titleLabel = std::make_unique<juce::Label>("new label", TRANS(productTitle));
    addAndMakeVisible(titleLabel.get());
    styleLabel(*titleLabel, juce::Font(45.0f, juce::Font::plain).withTypefaceStyle("Bold"),
               juce::Justification::centred);

    copyrightLabel = std::make_unique<juce::Label>("CopyrightLabel", TRANS(copyrightNotice));
    addAndMakeVisible(copyrightLabel.get());
    styleLabel(*copyrightLabel, juce::Font(15.0f, juce::Font::plain).withTypefaceStyle("Regular"),
               juce::Justification::centredLeft);

    aboutUsLink = std::make_unique<juce::HyperlinkButton>(TRANS("About Us"),
                                                          juce::URL(TRANS(webSiteAddress)));
    addAndMakeVisible(aboutUsLink.get());
    aboutUsLink->setTooltip(TRANS(webSiteAddress));
    aboutUsLink->setButtonText(TRANS("About Us"));
    aboutUsLink->setColour(juce::HyperlinkButton::textColourId, juce::Colour(0xffff0000));

    // Built as "v", then the version, then " Build ", then the upper-cased build code.
    versionLabel = std::make_unique<juce::Label>("VersionLabel",
                                                 "v" + juce::String(versionNumber) + " Build " +
                                                     juce::String(buildCode).toUpperCase());
    addAndMakeVisible(versionLabel.get());
    styleLabel(*versionLabel, juce::Font(18.0f, juce::Font::plain).withTypefaceStyle("Regular"),
               juce::Justification::centred);

    setSize(500, 278);
}

AboutComponent::~AboutComponent()
{
    // Releases the children in this order before the Component base destructor runs.
    titleLabel = nullptr;
    copyrightLabel = nullptr;
    aboutUsLink = nullptr;
    versionLabel = nullptr;
}

void AboutComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff222222));
}

void AboutComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Both are placed relative to the centre. At the fixed width of 500 the title spans x 10 to
    // 490 and the version label starts at x 16.
    titleLabel->setBounds(w / 2 - 240, 72, 480, 56);
    versionLabel->setBounds(w / 2 - 234, 128, 150, 24);
    // The notice's own length, at the label's font height, decides its width: 5 pixels a character.
    copyrightLabel->setBounds(
        13, 243, static_cast<int>(static_cast<float>(copyrightTextLength) * 15.0f / 3.0f), 24);
    // Kept 36 pixels above the bottom edge. For the fixed height of 278 that is y 242, level with
    // the notice at y 243.
    aboutUsLink->setBounds(393, h - 36, 94, 24);
}
