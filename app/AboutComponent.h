#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Number of characters of the copyright notice; the notice's label is sized from it.
extern const int copyrightTextLength;

// The content of the editor's About dialog: product title, version, notice and a link.
class AboutComponent : public juce::Component
{
public:
    AboutComponent();
    ~AboutComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> copyrightLabel;
    std::unique_ptr<juce::HyperlinkButton> aboutUsLink;
    std::unique_ptr<juce::Label> versionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutComponent)
};
