/*
 * Places a choice panel's list and buttons from the panel's current size, so the panel needs its
 * size first.
 */
#include "platform/gui/ChoicePanelLayout.h"

namespace nerrow
{

void layoutChoicePanel(juce::Component& panel, juce::Component& list, juce::Component& confirm,
                       juce::Component& cancel)
{
    list.setBounds(8, panel.getHeight() / 2 - 24, panel.getWidth() - 16, 24);

    // A 30-pixel strip at the bottom, shifted 10 up and left: cancel takes its rightmost 100
    // pixels, confirm the 100 before them.
    auto strip = panel.getLocalBounds().removeFromBottom(30).translated(-10, -10);
    cancel.setBounds(strip.removeFromRight(100));
    confirm.setBounds(strip.removeFromRight(100));
}

} // namespace nerrow
