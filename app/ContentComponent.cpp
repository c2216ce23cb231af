/*
 * Builds, paints and lays out the mapping editor's main panel. The constructor loads the logo,
 * product and model pictures from embedded data and fills the model chooser. It settles the
 * product id from a connected keyboard and adds the setting boxes and command buttons. It then
 * makes the panel the listener of the command buttons, setting boxes, both choosers and the
 * keyboard picture's buttons. paint draws the panel, the keyboard outline, the logos and, while
 * the pointer is over the logo, an About bubble beside it; resized places every child at fixed
 * offsets.
 */
#include "app/ContentComponent.h"
#include "interp/SharedObjects.h"

#include "BinaryData.h"
#include "app/KeyboardPorts.h"
#include "core/ProductCatalogue.h"
#include "core/QuenPlus.h"

namespace
{

// An entry of the model chooser: its display name and the embedded picture bytes with their size.
struct KeyboardModel
{
    const char* name;
    const char* picture;
    int pictureSize;
};

// By model index; a model's product id is 133 + its index.
const KeyboardModel keyboardModels[ContentComponent::modelCount] = {
    {"Tessark 3S (Ambrel III)", BinaryData::kbd3_png, BinaryData::kbd3_pngSize},
    {"Tessark 4S (Ambrel III)", BinaryData::kbd4_png, BinaryData::kbd4_pngSize},
    {"Tessark 5S (Ambrel III)", BinaryData::kbd5_png, BinaryData::kbd5_pngSize},
    {"Tessark 6S (Ambrel III)", BinaryData::kbd6_png, BinaryData::kbd6_pngSize},
    {"Tessark 8S (Ambrel III)", BinaryData::kbd8_png, BinaryData::kbd8_pngSize},
};

constexpr int panelWidth = 979;
constexpr int panelHeight = 473;

const juce::Colour backgroundColour{0xffeeeeee};
const juce::Colour panelColour{0xffc8c8c8};
const juce::Colour panelEdgeColour{0xffbbbbbb};
const juce::Colour outlineColour{0xff999999};
const juce::Colour bubbleColour{0xdfffffff};

// Size of the About bubble drawn beside the pointer; its text goes into a 51 by 20 box inside it.
constexpr float bubbleWidth = 51.8f;
constexpr float bubbleHeight = 20.0f;

void styleCaption(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, juce::Colour(0xff000000));
    label.setJustificationType(juce::Justification::centred);
}

} // namespace

ContentComponent::ContentComponent()
    : logoImage(juce::ImageCache::getFromMemory(BinaryData::QuorvaleLogo_png,
                                                BinaryData::QuorvaleLogo_pngSize)),
      productImage(juce::ImageCache::getFromMemory(BinaryData::prod_png, BinaryData::prod_pngSize))
{
    // Loaded once here, so showModelPicture only hands over an image that is already loaded.
    for (int i = 0; i < modelCount; ++i)
        modelImages[(size_t) i] = juce::ImageCache::getFromMemory(keyboardModels[i].picture,
                                                                  keyboardModels[i].pictureSize);
    // A zero delay shows a tooltip as soon as the pointer rests on a control that has one.
    tooltipWindow.setMillisecondsBeforeTipAppears(0);

    // Children are added back to front: the keyboard picture lies behind everything else.
    addAndMakeVisible(mixerSection);
    // Counted now, so that the listener loop further down covers the picture's own children that
    // exist at this point.
    const int pictureChildCount = mixerSection.getNumChildComponents();

    addAndMakeVisible(modelBox);
    modelBox.addListener(this);
    // Item ids run from 1 because id 0 means no selection in a ComboBox; the item index stays
    // equal to the model index.
    for (int i = 0; i < modelCount; ++i)
        modelBox.addItem(keyboardModels[i].name, i + 1);

    // The product id must be settled before it is read back to pick the picture and the chooser
    // item. The item is set without notification, so comboBoxChanged does not write the id again.
    chooseKeyboard();
    const int modelIndex = modelIndexForProductId(QuenPlus::getInstance()->getPid());
    showModelPicture(modelIndex);
    modelBox.setSelectedItemIndex(modelIndex, juce::dontSendNotification);

    addAndMakeVisible(modeLabel);
    styleCaption(modeLabel, "Control Mode");
    addAndMakeVisible(modeBox);
    modeBox.addListener(this);

    // Each caption pairs with the box at the same position. captions[i] is only the starting text,
    // which showControlSettings replaces for key bed and pedal controls.
    const std::pair<juce::Label*, MapComboBox*> settings[] = {{&messageLabel, &numberBox},
                                                              {&channelLabel, &channelBox},
                                                              {&typeLabel, &typeBox},
                                                              {&optionLabel, &optionBox}};
    const char* captions[] = {"Message", "Channel", "Msg Type", "Clockwise"};
    for (size_t i = 0; i < std::size(settings); ++i)
    {
        addAndMakeVisible(*settings[i].first);
        styleCaption(*settings[i].first, captions[i]);
        addAndMakeVisible(*settings[i].second);
        // Clicking a setting box leaves the keyboard focus where it was, so key presses still
        // reach the selected control and the panel.
        settings[i].second->setWantsKeyboardFocus(false);
        settings[i].second->addListener(this);
    }

    const std::pair<CommandButton*, const char*> commands[] = {
        {&saveButton, "Save File"},
        {&loadButton, "Load File"},
        {&sendButton, "Send Data"},
        {&firmwareButton, "Firmware Upgrade"},
        {&connectButton, "Connect"}};
    for (const auto& [button, caption] : commands)
    {
        addAndMakeVisible(*button);
        button->setButtonText(caption);
    }

    // Runs after all children are added, so every command button listed above gets the panel as
    // listener.
    for (auto* child : getChildren())
        if (auto* command = dynamic_cast<CommandButton*>(child))
            command->addListener(this);

    // The picture's buttons report their clicks here too.
    for (int i = 0; i < pictureChildCount; ++i)
        if (auto* button = dynamic_cast<juce::Button*>(mixerSection.getChildComponent(i)))
            button->addListener(this);

    // Takes the keys its window is given; a part of it that has the focus passes on the keys it
    // does not use.
    setWantsKeyboardFocus(true);
    setSize(panelWidth, panelHeight);
}

ContentComponent::~ContentComponent() = default;

// When the chosen name yields no supported id, the previous product id is kept.
void ContentComponent::chooseKeyboard()
{
    // At start no output is chosen yet; without a connected keyboard the product id stays the
    // one of the last run.
    if (selectedDeviceName.isEmpty())
        selectedDeviceName = findConnectedDeviceName();
    const int productId = getProductIdFromName(selectedDeviceName).valueOrNone();
    if (isSupportedProductId(productId))
        QuenPlus::getInstance()->setPid(productId);
}

void ContentComponent::showModelPicture(int modelIndex)
{
    // The index selects one of the five pictures loaded in the constructor.
    mixerSection.getKeyBedPicture().setImage(modelImages[(size_t) modelIndex]);
}

juce::Rectangle<int> ContentComponent::getLogoBounds() const
{
    // The logo is drawn at half its pixel size at (34, 10): a 200 by 80 image takes a 100 by 40
    // rectangle. This rectangle is also the area that reacts to hover and clicks.
    return {34, 10, logoImage.getWidth() / 2, logoImage.getHeight() / 2};
}

juce::Rectangle<int> ContentComponent::getProductImageBounds() const
{
    // Centred on x 465 at its natural size, so a 300-pixel-wide picture starts at x 315. Its
    // bottom edge is where resized starts the keyboard picture.
    return {465 - productImage.getWidth() / 2, 8, productImage.getWidth(),
            productImage.getHeight()};
}

void ContentComponent::mouseMove(const juce::MouseEvent& event)
{
    // Stored for paint, which anchors the bubble here; repainting on every move makes the bubble
    // follow the pointer.
    lastMousePosition = event.position;
    logoHovered = getLogoBounds().contains(event.position.roundToInt());
    repaint();
}

void ContentComponent::mouseExit(const juce::MouseEvent&)
{
    // Leaving the panel hides the bubble, even if the last move was over the logo.
    logoHovered = false;
    repaint();
}

void ContentComponent::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll(backgroundColour);

    // Inset 26 pixels on each side: at the panel's width of 979 the rounded panel is 927 wide.
    const juce::Rectangle<float> panel(26.0f, 50.0f, (float) (w - 52), 286.0f);
    g.setColour(panelColour);
    g.fillRoundedRectangle(panel, 15.0f);
    g.setColour(panelEdgeColour);
    g.drawRoundedRectangle(panel, 15.0f, 2.0f);

    // The keyboard's body around the key bed, with the corner of the controls to its left.
    const float left = 138.0f;
    const float top = 88.0f;
    juce::Path outline;
    // Traced from (242, 219) up to y 88, across to x 947, down to y 330, left to x 138, up to y
    // 219 and right again. This closes an L shape with its notch at the top left.
    outline.startNewSubPath(left + 104.0f, top + 131.0f);
    outline.lineTo(left + 104.0f, top);
    outline.lineTo(left + 809.0f, top);
    outline.lineTo(left + 809.0f, top + 242.0f);
    outline.lineTo(left, top + 242.0f);
    outline.lineTo(left, top + 131.0f);
    outline.lineTo(left + 104.0f, top + 131.0f);
    g.setColour(outlineColour);
    g.strokePath(outline, juce::PathStrokeType(1.0f));

    drawLogos(g);

    if (logoHovered)
    {
        // The bubble's left edge sits at the pointer and its middle at the pointer's height.
        const float x = lastMousePosition.x;
        const float y = lastMousePosition.y - bubbleHeight / 2.0f;
        g.setColour(bubbleColour);
        g.fillRoundedRectangle(x, y, bubbleWidth, bubbleHeight, 5.0f);
        g.setColour(juce::Colours::black);
        g.drawText("About..", juce::Rectangle<int>((int) x, (int) y, 51, 20),
                   juce::Justification::centred, true);
    }
}

void ContentComponent::drawLogos(juce::Graphics& g)
{
    const auto logo = getLogoBounds();
    g.drawImage(logoImage, logo.getX(), logo.getY(), logo.getWidth(), logo.getHeight(), 0, 0,
                logoImage.getWidth(), logoImage.getHeight());
    const auto product = getProductImageBounds();
    g.drawImage(productImage, product.getX(), product.getY(), product.getWidth(),
                product.getHeight(), 0, 0, productImage.getWidth(), productImage.getHeight());
}

void ContentComponent::resized()
{
    layoutSettingBoxes();
    layoutButtons();
    // The keyboard picture starts just below the product image and spans the full width.
    mixerSection.setBounds(0, getProductImageBounds().getBottom(), getWidth(), getHeight());
}

void ContentComponent::layoutSettingBoxes()
{
    const int w = getWidth();
    const int h = getHeight();
    // Aligned 26 pixels from the right edge: at a width of 979 the box starts at x 742.
    modelBox.setBounds((int) ((float) w - 210.6f - 26.0f), 16, 210, 22);

    constexpr int gap = 30;
    const int boxY = h - 65;
    const int captionY = h - 85;
    // Listed in screen order from left to right. captions[i] sits 20 pixels above row[i] and takes
    // its width.
    const std::pair<juce::ComboBox*, int> row[] = {
        {&modeBox, 200}, {&typeBox, 110}, {&channelBox, 110}, {&numberBox, 200}, {&optionBox, 110}};
    juce::Label* captions[] = {&modeLabel, &typeLabel, &channelLabel, &messageLabel, &optionLabel};

    // With 30 pixels between boxes, they start at x 45, 275, 415, 555 and 785.
    int x = 45;
    for (size_t i = 0; i < std::size(row); ++i)
    {
        row[i].first->setBounds(x, boxY, row[i].second, 22);
        captions[i]->setBounds(x, captionY, row[i].second, 22);
        x += row[i].second + gap;
    }
}

void ContentComponent::layoutButtons()
{
    constexpr int width = 94;
    constexpr int height = 23;
    constexpr int spacing = 106;
    const int y = getHeight() - 33;
    // Firmware sits alone at the left. The other four follow at a step of 106, at x 343, 449, 555
    // and 661, all 33 pixels above the bottom.
    firmwareButton.setBounds(65, y, width, height);
    const int x = 65 + width + 184;
    connectButton.setBounds(x, y, width, height);
    sendButton.setBounds(x + spacing, y, width, height);
    loadButton.setBounds(x + 2 * spacing, y, width, height);
    saveButton.setBounds(x + 3 * spacing, y, width, height);
}
