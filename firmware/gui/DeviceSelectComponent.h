#pragma once

#include "core/ProductId.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvale
{

// The wizard's choice of a MIDI output: the device in the Connect step (no target name), the
// upgrade-mode port in the Activate step (target "Quorvale firmware upgrade"). Lists the outputs
// by their display names, preselects the target, and accepts only a port the port-name rules
// allow for that use. Shown as the non-owned content of a modal dialog: OK ends it with 1 when
// the port is accepted, Cancel with 0.
class DeviceSelectComponent : public juce::Component,
                              public juce::Button::Listener,
                              public juce::ComboBox::Listener
{
public:
    // May wait up to about 0.45 s for the target port to appear.
    DeviceSelectComponent(int productId, const juce::String& targetName);
    ~DeviceSelectComponent() override;

    // The display text of the selection: the port name, except for an upgrade-mode port.
    const juce::String& getSelectedDeviceName() const { return selectedName; }
    ProductId getSelectedProductId() const;

    // The OK action; true when the selection was accepted.
    bool confirmSelection();

    // Runs the panel, not owned, in the modal dialog "Choose Your Quorvale Device" centred
    // around the component; 1 when OK was accepted, 0 for Cancel, Escape or the close button.
    int runInDialog(juce::Component* centreAround);

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

private:
    // The index to preselect in the display list it leaves in names; -1 when none was found.
    int findPreselection(juce::StringArray& names);

    juce::String targetName;
    int productId;
    juce::String selectedName;
    int selectedIndex = -1;
    juce::ComboBox deviceBox;
    juce::TextButton cancelButton;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceSelectComponent)
};

} // namespace quorvale
