#include "platform/gui/x11/DesktopWindows.h"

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

} // namespace

void putOnDesktopCentred(juce::TopLevelWindow& window, juce::Component* centreAround)
{
    jassert(!window.isOnDesktop());
    // Centred first, so that the native window's first bounds and size hints are its final
    // ones: a window manager that places it from an earlier request puts it in the corner.
    window.centreAroundComponent(centreAround, window.getWidth(), window.getHeight());
    window.addToDesktop();
    // JUCE moves the native window back to the component's bounds when it first paints it. Were
    // that first paint to come after mapping, while the window manager is still framing the
    // window and the component has taken the frame's passing place in the corner, the window
    // would be sent there for good. So the first paint happens here, before the window is shown.
    if (auto* peer = window.getPeer())
    {
        peer->repaint(window.getLocalBounds());
        peer->performAnyPendingRepaintsNow();
    }
}

std::unique_ptr<juce::DialogWindow> makeDialogWindow(juce::DialogWindow::LaunchOptions& options)
{
    return std::make_unique<CompleteDialogWindow>(options);
}

} // namespace nerrow
