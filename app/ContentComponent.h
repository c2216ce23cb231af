#pragma once

#include "app/CommandButton.h"
#include "app/CtModeComboBox.h"
#include "app/MapComboBox.h"
#include "app/MixerSection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The mapping editor's panel, the whole content of the main window: the keyboard picture, the
// mode and model choosers, four setting boxes with their captions and five command buttons.
class ContentComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::ComboBox::Listener
{
public:
    ContentComponent();
    ~ContentComponent() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    // Shows the picture of the model at index 0 to 4 on the keyboard picture.
    void showModelPicture(int modelIndex);

    juce::Rectangle<int> getLogoBounds() const;
    juce::Rectangle<int> getProductImageBounds() const;

    // The selected control is the keyboard picture's button whose toggle state is on.
    void deselectAllControls();
    MappableButton* getSelectedControl();

    // Rebinds the picture's buttons to the current mapping and shows the selected control again.
    void refreshControls();

    // Captions, enabled states and contents of the four setting boxes for the control.
    void showControlSettings(MappableButton* button);

    // Refills one setting box for the control and selects its current value, without notification.
    void fillSettingBox(MapComboBox* box, MappableButton* button);

    void showAboutDialog();
    void openFirmwareUpgrade();

    static constexpr int modelCount = 5;

private:
    void drawLogos(juce::Graphics& g);
    void layoutSettingBoxes();
    void layoutButtons();
    void chooseKeyboard();
    void selectControl(MappableButton* button);
    void adoptProductId(int productId);
    void connectToDevice();
    void sendData();
    void loadFile();
    void saveFile();

    juce::TooltipWindow tooltipWindow;
    juce::Point<float> lastMousePosition;
    juce::Image logoImage;
    juce::Image productImage;
    std::array<juce::Image, modelCount> modelImages;
    juce::Label modeLabel;
    juce::Label messageLabel;
    juce::Label typeLabel;
    juce::Label channelLabel;
    juce::Label optionLabel;
    CtModeComboBox modeBox;
    MapComboBox modelBox;
    MapComboBox typeBox;
    MapComboBox channelBox;
    MapComboBox numberBox;
    MapComboBox optionBox;
    CommandButton saveButton;
    CommandButton loadButton;
    CommandButton sendButton;
    CommandButton firmwareButton;
    CommandButton connectButton;
    MixerSection mixerSection;
    bool logoHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ContentComponent)
};
