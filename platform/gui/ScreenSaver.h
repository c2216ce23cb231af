#pragma once

namespace nerrow
{

// Lets the system's screen saver start or keeps it off. Does nothing where there is no display.
void setScreenSaverEnabled(bool enabled);

} // namespace nerrow
