/*
 * Tests the main panel's layout, its model chooser and the painting of its background, outline,
 * images and hover bubble. Each test builds a ContentComponent on a started service and finds
 * children by type or position. The model index, from 0 to 4, is shared by the chooser (whose item
 * id is the index plus one), the service's product id and the key bed picture. Some tests install
 * a simulated MIDI port backend before building the panel, so that the startup scan finds the
 * given port names.
 */
#include "app/ContentComponent.h"
#include "BinaryData.h"
#include "app/KeyboardPorts.h"
#include "sim/SimMidiBackend.h"
#include "tests/app/StartedServiceFixture.h"
#include "tests/support/gui/FindChild.h"

namespace
{

// Parallel arrays indexed by model index: each entry's data and size are read together by
// showsModel.
const char* const modelPictures[] = {BinaryData::kbd3_png, BinaryData::kbd4_png,
                                     BinaryData::kbd5_png, BinaryData::kbd6_png,
                                     BinaryData::kbd8_png};
const int modelPictureSizes[] = {BinaryData::kbd3_pngSize, BinaryData::kbd4_pngSize,
                                 BinaryData::kbd5_pngSize, BinaryData::kbd6_pngSize,
                                 BinaryData::kbd8_pngSize};

class ContentComponentTest : public StartedServiceFixture
{
protected:
    // The first child of the panel, which holds the key bed picture.
    static MixerSection& picture(ContentComponent& panel)
    {
        return nerrow::test::childOf<MixerSection>(panel);
    }

    static bool showsModel(ContentComponent& panel, int modelIndex)
    {
        // Compares against the image cache's copy of the same embedded data, so a shown model
        // matches by image.
        return picture(panel).getKeyBedPicture().getImage() ==
               juce::ImageCache::getFromMemory(modelPictures[modelIndex],
                                               modelPictureSizes[modelIndex]);
    }

    // The model chooser is the panel's only combo box without a caption above it.
    static juce::ComboBox& modelBox(ContentComponent& panel)
    {
        // The chooser is the only box whose top is at y 16; the layout test pins this at (742, 16,
        // 210, 22).
        return nerrow::test::childWhere<juce::ComboBox>(
            panel, [](juce::ComboBox& box) { return box.getY() == 16; }, "model chooser");
    }

    static juce::MouseEvent mouseAt(ContentComponent& panel, juce::Point<float> position)
    {
        // Builds an event at the given position with the panel as both event and origin component,
        // zero pressure and rotation, and no click count, for calling mouseMove and mouseExit
        // directly.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel, &panel, juce::Time(),
                                position, juce::Time(), 0, false);
    }
};

juce::Colour pixel(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y);
}

} // namespace

TEST_F(ContentComponentTest, LaysItsChildrenOutAt979By473)
{
    ContentComponent panel;
    EXPECT_EQ(979, panel.getWidth());
    EXPECT_EQ(473, panel.getHeight());

    // Child order, back to front.
    const auto& children = panel.getChildren();
    // There are 17 children: the picture, the model box, five caption and box pairs at 2 to 11,
    // and five buttons at 12 to 16.
    ASSERT_EQ(17, children.size());
    EXPECT_NE(nullptr, dynamic_cast<MixerSection*>(children[0]));
    EXPECT_EQ(juce::Rectangle<int>(0, 45, 979, 473), children[0]->getBounds());
    EXPECT_EQ(juce::Rectangle<int>(742, 16, 210, 22), children[1]->getBounds());

    // Caption and box pairs in the order they were added: mode, message, channel, type, option.
    const std::pair<const char*, juce::Rectangle<int>> settings[] = {
        {"Control Mode", {45, 408, 200, 22}},
        {"Message", {555, 408, 200, 22}},
        {"Channel", {415, 408, 110, 22}},
        {"Msg Type", {275, 408, 110, 22}},
        {"Clockwise", {785, 408, 110, 22}}};
    for (size_t i = 0; i < std::size(settings); ++i)
    {
        auto* label = dynamic_cast<juce::Label*>(children[2 + 2 * (int) i]);
        auto* box = dynamic_cast<juce::ComboBox*>(children[3 + 2 * (int) i]);
        ASSERT_NE(nullptr, label);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(juce::String(settings[i].first), label->getText());
        EXPECT_TRUE(label->getName().isEmpty());
        EXPECT_EQ(juce::Colour(0xff000000), label->findColour(juce::Label::textColourId));
        EXPECT_EQ(36, label->getJustificationType().getFlags());
        EXPECT_EQ(settings[i].second, box->getBounds());
        // Each caption sits 20 pixels above its box at the same size; for example, mode's box at y
        // 408 has its caption at y 388.
        EXPECT_EQ(settings[i].second.translated(0, -20), label->getBounds());
        // The setting boxes leave the keys to the panel; the mode chooser takes the focus.
        EXPECT_EQ(i == 0, box->getWantsKeyboardFocus());
    }

    const std::pair<const char*, juce::Rectangle<int>> commands[] = {
        {"Save File", {661, 440, 94, 23}},
        {"Load File", {555, 440, 94, 23}},
        {"Send Data", {449, 440, 94, 23}},
        {"Firmware Upgrade", {65, 440, 94, 23}},
        {"Connect", {343, 440, 94, 23}}};
    for (size_t i = 0; i < std::size(commands); ++i)
    {
        auto* button = dynamic_cast<CommandButton*>(children[12 + (int) i]);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(juce::String(commands[i].first), button->getButtonText());
        EXPECT_EQ(commands[i].second, button->getBounds());
    }

    EXPECT_EQ(juce::Rectangle<int>(34, 10, 87, 25), panel.getLogoBounds());
    EXPECT_EQ(juce::Rectangle<int>(362, 8, 207, 37), panel.getProductImageBounds());
}

TEST_F(ContentComponentTest, ModelChooserFollowsTheServicesProductId)
{
    // clang-format off
    const std::pair<int, int> cases[] = {
        {133,  0},
        {137,  4},
        {135,  2},
        {0,    0},
        {132,  0},
        {138,  0},
        {2000, 0},
    };
    // clang-format on
    for (const auto& [productId, modelIndex] : cases)
    {
        SCOPED_TRACE(productId);
        service().setPid(productId);
        ContentComponent panel;
        auto& box = modelBox(panel);
        ASSERT_EQ(5, box.getNumItems());
        EXPECT_EQ(modelIndex + 1, box.getSelectedId());
        EXPECT_TRUE(showsModel(panel, modelIndex));
        // Showing the model does not change the product id.
        EXPECT_EQ(productId, service().getPid());
    }

    ContentComponent panel;
    EXPECT_EQ(juce::String("Tessark 8S (Ambrel III)"), modelBox(panel).getItemText(4));
}

TEST_F(ContentComponentTest, UsersModelChoiceSetsProductIdAndPicture)
{
    ContentComponent panel;
    // Choosing id 3, which is index 2, sets the product id to 135 and shows picture 2.
    modelBox(panel).setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(135, service().getPid());
    EXPECT_TRUE(showsModel(panel, 2));

    panel.showModelPicture(4);
    EXPECT_TRUE(showsModel(panel, 4));
}

TEST_F(ContentComponentTest, PicksTheFirstConnectedKeyboardModelAtStart)
{
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend installed(backend);
    // The first port is not a model, so the scan skips it. Of the two models it takes the first,
    // 6S, giving product id 136, chooser id 4 and picture 3.
    backend.addOutputPort("Quorvale MIDI Interface", nullptr);
    backend.addOutputPort("Tessark 6S (Ambrel III)", nullptr);
    backend.addOutputPort("Tessark 8S (Ambrel III)", nullptr);

    ContentComponent panel;
    EXPECT_EQ(juce::String("Tessark 6S (Ambrel III)"), selectedDeviceName);
    EXPECT_EQ(136, service().getPid());
    EXPECT_EQ(4, modelBox(panel).getSelectedId());
    EXPECT_TRUE(showsModel(panel, 3));
}

TEST_F(ContentComponentTest, KeepsTheStoredProductIdWithoutAKeyboard)
{
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend installed(backend);
    // Without any model port, no device is selected and the stored id 134 keeps picture 1.
    backend.addOutputPort("Some Synth", nullptr);
    service().setPid(134);

    ContentComponent panel;
    EXPECT_TRUE(selectedDeviceName.isEmpty());
    EXPECT_EQ(134, service().getPid());
    EXPECT_TRUE(showsModel(panel, 1));
}

TEST_F(ContentComponentTest, PaintsPanelOutlineLogosAndTheHoverBubble)
{
    ContentComponent panel;
    const auto plain = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);

    // Corners show the background; inside the panel where no child lies, the panel fill shows.
    EXPECT_EQ(juce::Colour(0xffeeeeee), pixel(plain, 5, 5));
    EXPECT_EQ(juce::Colour(0xffeeeeee), pixel(plain, 970, 460));
    // Inside the panel area and the keyboard outline, where no child lies.
    EXPECT_EQ(juce::Colour(0xffc8c8c8), pixel(plain, 500, 320));
    EXPECT_EQ(juce::Colour(0xffc8c8c8), pixel(plain, 30, 60));
    // The panel's edge, 2 pixels wide on its left side.
    EXPECT_EQ(juce::Colour(0xffbbbbbb), pixel(plain, 26, 200));
    // The outline is a 1-pixel line over the panel fill: the top edge at y 88 and the left
    // corner's edge at x 138 darken the rows and columns they straddle.
    for (const auto& [x, y] : {std::pair{600, 88}, std::pair{138, 300}, std::pair{947, 200}})
    {
        SCOPED_TRACE(juce::String(x) + "," + juce::String(y));
        const bool vertical = x == 138 || x == 947;
        const auto before = pixel(plain, vertical ? x - 1 : x, vertical ? y : y - 1);
        const auto at = pixel(plain, x, y);
        EXPECT_LT(juce::jmin(before.getBrightness(), at.getBrightness()),
                  juce::Colour(0xffc8c8c8).getBrightness() - 0.05f);
    }
    // The product banner is drawn at its own size; the logo at half size.
    EXPECT_NE(juce::Colour(0xffeeeeee), pixel(plain, 465, 26));
    EXPECT_EQ(juce::Colour(0xffeeeeee), pixel(plain, 465, 47));

    panel.mouseMove(mouseAt(panel, {50.5f, 20.7f}));
    const auto hovered = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    // The bubble at (50.5, 10.7, 51.8, 20): lighter where it covers the logo, with dark text in
    // its middle; nothing changes outside it.
    float lighter = 0.0f;
    int dark = 0;
    for (int y = 12; y < 30; ++y)
        for (int x = 52; x < 101; ++x)
        {
            lighter += pixel(hovered, x, y).getBrightness() - pixel(plain, x, y).getBrightness();
            if (pixel(hovered, x, y).getBrightness() < 0.3f)
                ++dark;
        }
    EXPECT_GT(lighter, 0.0f);
    EXPECT_GT(dark, 10);
    // Points just left, right, above and below the scanned area must match the plain snapshot.
    for (const auto& [x, y] :
         {std::pair{48, 20}, std::pair{104, 20}, std::pair{70, 8}, std::pair{70, 33}})
        EXPECT_EQ(pixel(plain, x, y), pixel(hovered, x, y)) << x << "," << y;

    panel.mouseExit(mouseAt(panel, {200.0f, 200.0f}));
    const auto left = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    // After the mouse leaves, row 20 is sampled every 7 pixels and must match the plain snapshot.
    for (int x = 52; x < 101; x += 7)
        EXPECT_EQ(pixel(plain, x, 20), pixel(left, x, 20));

    // Off the logo no bubble shows.
    panel.mouseMove(mouseAt(panel, {200.0f, 20.0f}));
    const auto away = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(pixel(plain, 210, 20), pixel(away, 210, 20));
}
