#pragma once

#include <juce_graphics/juce_graphics.h>

// What the end-to-end tests know of the program's windows: how the editor's window is named, and
// where a person clicks in the windows that several tests use.
namespace nerrow::test
{

// The editor's main window, by the start of its title; the version follows.
inline const juce::String editorWindowPattern = "^" NERROW_PRODUCT_NAME_PATTERN;

// The editor's "Firmware Upgrade" button.
inline const juce::Point<int> firmwareUpgradeAt{112, 451};

// The wizard's step buttons, from 0 (Connect) to 4 (Upgrade).
inline juce::Point<int> stepButtonAt(int step)
{
    return {62 + 96 * step, 102};
}

// The list and OK of the wizard's small dialogs, in their 300 x 200 panel, which is centred in
// the dialog's window (see DesktopTest::inDialog).
inline const juce::Point<int> dialogListAt{150, 88};
inline const juce::Point<int> dialogOkAt{140, 175};

} // namespace nerrow::test
