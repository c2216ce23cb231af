#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nerrow
{

// Keeps the program's modal windows above the windows they block, however many levels deep.
// JUCE brings one modal window to the front when its blocked parent is clicked or focused, but
// with two levels (a dialog over the wizard over the editor) ModalComponentManager::
// bringModalComponentsToFront calls ComponentPeer::toBehind for the lower one, and on X11 that
// restacks the two windows in the wrong order: the top dialog drops behind its parent, still
// modal, and every click on the parent drops it again. This puts JUCE's restack in the order it
// means, stacks the modal windows again after a blocked click, the top one in front with the
// focus, and marks each one transient for the window it blocks, so that a window manager keeps it
// above that window too.
class ModalWindowStack : private juce::MouseListener, private juce::FocusChangeListener
{
public:
    // Once, when the display is open; does nothing without one.
    static void install();

private:
    ModalWindowStack() = default;

    // Marks each modal window transient for the window below it (WM_TRANSIENT_FOR).
    static void markTransients();

    // Marks them and raises them in order, the top one in front with the focus.
    static void bringToFront();

    void mouseDown(const juce::MouseEvent& event) override;
    void globalFocusChanged(juce::Component* focused) override;
};

} // namespace nerrow
