/*
 * Tests the about box: its labels are found by component name and its link as a HyperlinkButton
 * child, then checked for text, colours and fonts, for where a resize puts them, and for the
 * colour it paints.
 */
#include "app/AboutComponent.h"
#include "tests/support/gui/FindChild.h"

#include <gtest/gtest.h>

namespace
{

// Labels are told apart by their names, whatever text they show.
juce::Label* childNamed(juce::Component& parent, const juce::String& name)
{
    // Matches on getName, not getText, so a label's shown text can change without breaking the
    // lookup.
    return nerrow::test::findChildWhere<juce::Label>(parent, [&name](juce::Label& label)
                                                     { return label.getName() == name; });
}

juce::HyperlinkButton* linkOf(juce::Component& parent)
{
    return nerrow::test::findChild<juce::HyperlinkButton>(parent);
}

} // namespace

TEST(AboutComponent, ShowsTitleVersionNoticeAndLink)
{
    AboutComponent about;
    auto* title = childNamed(about, "new label");
    auto* version = childNamed(about, "VersionLabel");
    auto* copyright = childNamed(about, "CopyrightLabel");
    auto* link = linkOf(about);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(version, nullptr);
    ASSERT_NE(copyright, nullptr);
    ASSERT_NE(link, nullptr);

    // The title label's component name is "new label", yet it shows the product name.
    EXPECT_EQ(title->getText(), NERROW_PRODUCT_NAME);
    // A small "v" here, unlike the window title's "V".
    EXPECT_EQ(version->getText(), "v" NERROW_VERSION " Build 37");
    EXPECT_EQ(copyright->getText().length(), copyrightTextLength);
    EXPECT_GT(copyrightTextLength, 0);

    EXPECT_EQ(link->getButtonText(), "About Us");
    // The tooltip shows the full target address, as the URL's toString without parameters gives
    // it.
    EXPECT_EQ(link->getTooltip(), link->getURL().toString(false));
    // Our address stays under a reserved example domain.
    EXPECT_TRUE(link->getURL().getDomain().endsWith(".example"));
    EXPECT_EQ(link->findColour(juce::HyperlinkButton::textColourId), juce::Colour(0xffff0000));

    for (auto* label : {title, version, copyright})
    {
        EXPECT_FALSE(label->isEditable());
        EXPECT_EQ(label->findColour(juce::Label::textColourId), juce::Colour(0xffeeeeee));
        EXPECT_TRUE(label->isVisible());
    }
    EXPECT_TRUE(title->getFont().isBold());
    EXPECT_EQ(title->getFont().getHeight(), 45.0f);
}

TEST(AboutComponent, LayoutKeepsTitleCentredAndNoticeAndLinkFixed)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> title, version, link;
    };
    // The title stays 480 wide at y 72, centred by (width - 480) / 2: 500 gives 10 and 640 gives
    // 80, while 301 gives -89.5, placed at -90. The version sits 6 px right of the title. The link
    // keeps x 393 and sits at height - 36 (278 gives 242, 200 gives 164).
    const Case cases[] = {
        {500, 278, {10, 72, 480, 56}, {16, 128, 150, 24}, {393, 242, 94, 24}},
        {640, 330, {80, 72, 480, 56}, {86, 128, 150, 24}, {393, 294, 94, 24}},
        {301, 200, {-90, 72, 480, 56}, {-84, 128, 150, 24}, {393, 164, 94, 24}},
    };

    AboutComponent about;
    // The box starts at 500 x 278, the first case's size.
    EXPECT_EQ(about.getBounds(), juce::Rectangle<int>(0, 0, 500, 278));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + " x " + juce::String(c.height));
        about.setSize(c.width, c.height);
        EXPECT_EQ(childNamed(about, "new label")->getBounds(), c.title);
        EXPECT_EQ(childNamed(about, "VersionLabel")->getBounds(), c.version);
        EXPECT_EQ(linkOf(about)->getBounds(), c.link);
        // The notice's width follows its length, not the box.
        EXPECT_EQ(childNamed(about, "CopyrightLabel")->getBounds(),
                  juce::Rectangle<int>(13, 243, copyrightTextLength * 5, 24));
    }
}

TEST(AboutComponent, PaintsDarkBackground)
{
    AboutComponent about;
    const auto image = about.createComponentSnapshot(about.getLocalBounds());
    // One point near the top-left corner and one near the right edge, to check that the fill
    // covers the whole box.
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colour(0xff222222));
    EXPECT_EQ(image.getPixelAt(497, 60), juce::Colour(0xff222222));
}
