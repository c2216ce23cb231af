#pragma once

namespace nerrow
{

// XWindowSystem::createWindow makes a colormap for every native window and never frees it: each
// window the program opens and closes (every message box) leaves a colormap behind, in the X
// server and in Xlib's records of this process. This frees the colormap JUCE made for a window
// when JUCE destroys the window. Part of installX11Menders.
void installWindowColormapRelease();

} // namespace nerrow
