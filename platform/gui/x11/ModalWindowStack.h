#pragma once

namespace nerrow
{

// Keeps the program's modal windows above the windows they block, however many levels deep.
// Whenever a modal run begins, ends or is clicked around, ModalComponentManager::
// bringModalComponentsToFront puts the top modal window in front and calls ComponentPeer::toBehind
// for each one below it; with two levels (a dialog over the wizard over the editor), on X11 that
// restacks the two windows in the wrong order: the top dialog drops behind its parent, still
// modal, after a list in it closes or a click on the parent. After each restack JUCE makes, this
// stacks the modal windows in their modal order, whatever order JUCE asked for, so it stays right
// should JUCE mend toBehind. It also marks each modal window transient for the window it blocks,
// so that a window manager keeps it above that window too. Part of installX11Menders.
void installModalWindowStack();

} // namespace nerrow
