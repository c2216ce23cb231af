#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvale
{

// The wizard's choice of a firmware version: one item per catalogue entry ("<name> V<version>"),
// the first one selected. Shown as the non-owned content of a modal dialog: OK ends it with 1,
// Cancel with 0. It works on its own copy of the catalogue.
class FirmwareSelectComponent : public juce::Component,
                                public juce::Button::Listener,
                                public juce::ComboBox::Listener
{
public:
    explicit FirmwareSelectComponent(const juce::ValueTree& firmwares);
    ~FirmwareSelectComponent() override;

    // The address of the selected entry's file; empty without a valid selection.
    juce::URL getSelectedFirmwareUrl() const;

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox*) override {}

private:
    juce::ComboBox versionBox;
    juce::TextButton cancelButton;
    juce::TextButton okButton;
    juce::ValueTree entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FirmwareSelectComponent)
};

} // namespace quorvale
