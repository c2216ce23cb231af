#pragma once

namespace nerrow
{

// Keeps the program's modal windows above the windows they block, however many levels deep.
// JUCE brings one modal window to the front when its blocked parent is clicked or focused, but
// with two levels (a dialog over the wizard over the editor) ModalComponentManager::
// bringModalComponentsToFront calls ComponentPeer::toBehind for the lower one, and on X11 that
// restacks the two windows in the wrong order: the top dialog drops behind its parent, still
// modal, and every click on the parent drops it again. After a blocked click this stacks the
// modal windows again, bottom one first, the top one in front with the focus, and it marks each
// one transient for the window it blocks, so that a window manager keeps it above that window
// too. Part of installX11Menders.
void installModalWindowStack();

} // namespace nerrow
