#include "platform/gui/ScreenSaver.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nerrow
{

void setScreenSaverEnabled(bool enabled)
{
    // Without a display JUCE would hand the screen-saver extension a null display.
    auto& desktop = juce::Desktop::getInstance();
    if (desktop.getDisplays().getPrimaryDisplay() == nullptr)
        return;

    desktop.setScreenSaverEnabled(enabled);
}

} // namespace nerrow
