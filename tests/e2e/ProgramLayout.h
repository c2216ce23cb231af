#pragma once

#include <juce_graphics/juce_graphics.h>

// What the end-to-end tests know of the program's windows: how the editor's window is named, its
// size, and where a person clicks in the program's windows.
namespace nerrow::test
{

// The editor's main window, by the start of its title; the version follows.
inline const juce::String editorWindowPattern = "^" NERROW_PRODUCT_NAME_PATTERN;

// The editor's About box, by its whole title.
inline const juce::String aboutWindowPattern = "^About " NERROW_PRODUCT_NAME_PATTERN "$";

// The editor's window: the size of its client area.
inline constexpr int mainWidth = 979;
inline constexpr int mainHeight = 473;

// Where a person clicks in the editor's window: the middle of each widget. The keyboard picture
// starts 45 pixels down.
inline const juce::Point<int> firmwareUpgradeAt{112, 451};
inline const juce::Point<int> modeBoxAt{145, 419};
inline const juce::Point<int> channelBoxAt{470, 419};
inline const juce::Point<int> numberBoxAt{655, 419};
inline const juce::Point<int> modelBoxAt{847, 27};
inline const juce::Point<int> sendAt{496, 451};
inline const juce::Point<int> loadAt{602, 451};
inline const juce::Point<int> saveAt{708, 451};
// Control 5 (">>"), and the key bed, every setting list of which opens in every mode.
inline const juce::Point<int> control5At{189, 45 + 104};
inline const juce::Point<int> keyBedAt{600, 45 + 120};
// Where the key-bed picture lies in the window.
inline const juce::Point<int> keyBedPictureAt{257, 45 + 59};

// The wizard's step buttons, from 0 (Connect) to 4 (Upgrade).
inline juce::Point<int> stepButtonAt(int step)
{
    return {62 + 96 * step, 102};
}

// The list and OK of the wizard's small dialogs, in their 300 x 200 panel, which is centred in
// the dialog's window (see DesktopTest::inDialog).
inline constexpr int dialogPanelWidth = 300;
inline constexpr int dialogPanelHeight = 200;
inline const juce::Point<int> dialogMiddleAt{150, 100};
inline const juce::Point<int> dialogListAt{150, 88};
inline const juce::Point<int> dialogOkAt{140, 175};

} // namespace nerrow::test
