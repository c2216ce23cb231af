#pragma once

#include "app/MappableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The clickable picture of the keyboard: the key bed, the jog wheel in two halves, a button
// over each control bound to the control in the current mapping, and labels naming them.
// Selecting and editing are the editor panel's work; the picture ignores the clicks it hears.
class MixerSection : public juce::Component, public juce::Button::Listener
{
public:
    MixerSection();
    ~MixerSection() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    // Binds every button to its control in the current mapping and sets the buttons' colours.
    void refreshFromMapping();

    // The editor panel puts the current model's picture on it.
    juce::ImageComponent& getKeyBedPicture() { return *keyBedPicture; }

private:
    juce::Image keyBedImage;
    juce::Image upperWheelImage;
    juce::Image lowerWheelImage;

    std::unique_ptr<juce::ImageComponent> keyBedPicture;
    std::unique_ptr<juce::ImageComponent> upperWheelPicture;
    std::unique_ptr<juce::ImageComponent> lowerWheelPicture;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<MappableButton> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixerSection)
};
