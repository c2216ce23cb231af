#include "platform/gui/x11/DesktopWindows.h"

#include "platform/gui/x11/WindowFrame.h"

namespace nerrow
{

namespace
{

class CompleteDialogWindow : public juce::DialogWindow
{
public:
    explicit CompleteDialogWindow(juce::DialogWindow::LaunchOptions& options)
        : juce::DialogWindow(options.dialogTitle, options.dialogBackgroundColour,
                             options.escapeKeyTriggersCloseButton, false,
                             options.componentToCentreAround != nullptr
                                 ? juce::Component::getApproximateScaleFactorForComponent(
                                       options.componentToCentreAround)
                                 : 1.0f)
    {
        if (options.content.willDeleteObject())
            setContentOwned(options.content.release(), true);
        else
            setContentNonOwned(options.content.release(), true);
        setUsingNativeTitleBar(options.useNativeTitleBar);
        setResizable(options.resizable, options.useBottomRightCornerResizer);
        putOnDesktopCentred(*this, options.componentToCentreAround);
    }

    void closeButtonPressed() override { setVisible(false); }

private:
    JUCE_DECLARE_NON_COPYABLE(CompleteDialogWindow)
};

// Moves the window so that its frame, not only its content, is centred where the content was.
// A window manager puts a window's frame where the window asks to be, and its content below the
// title bar. At this move JUCE reads the frame the window manager has just told; from the first
// paint on, it asks for the frame's place rather than the content's.
void centreWithFrame(juce::TopLevelWindow& window, const juce::BorderSize<int>& frame)
{
    const auto content = window.getBounds();
    window.setBounds(frame.subtractedFrom(frame.addedTo(content).withCentre(content.getCentre())));
}

} // namespace

void putOnDesktopCentred(juce::TopLevelWindow& window, juce::Component* centreAround)
{
    jassert(!window.isOnDesktop());
    // Centred first, so that the native window's first bounds and size hints are its final
    // ones: a window manager that places it from an earlier request puts it in the corner.
    window.centreAroundComponent(centreAround, window.getWidth(), window.getHeight());
    window.addToDesktop();
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    if ((peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0)
        if (const auto frame = askWindowManagerForFrame(*peer))
            centreWithFrame(window, frame->multipliedBy(1.0 / peer->getPlatformScaleFactor()));
    // JUCE moves the native window back to the component's bounds when it first paints it. Were
    // that first paint to come after mapping, while the window manager is still framing the
    // window and the component has taken the frame's passing place in the corner, the window
    // would be sent there for good. So the first paint happens here, before the window is shown.
    peer->repaint(window.getLocalBounds());
    peer->performAnyPendingRepaintsNow();
}

std::unique_ptr<juce::DialogWindow> makeDialogWindow(juce::DialogWindow::LaunchOptions& options)
{
    return std::make_unique<CompleteDialogWindow>(options);
}

std::unique_ptr<juce::AlertWindow> makeMessageBox(const juce::MessageBoxOptions& options)
{
    auto* associated = options.getAssociatedComponent();
    auto& lookAndFeel = associated != nullptr ? associated->getLookAndFeel()
                                              : juce::LookAndFeel::getDefaultLookAndFeel();
    std::unique_ptr<juce::AlertWindow> box(lookAndFeel.createAlertWindow(
        options.getTitle(), options.getMessage(), options.getButtonText(0),
        options.getButtonText(1), options.getButtonText(2), options.getIconType(),
        options.getNumButtons(), associated));
    // Its first native window is never shown: it was made before the box had its size.
    box->removeFromDesktop();
    putOnDesktopCentred(*box, associated);
    return box;
}

} // namespace nerrow
