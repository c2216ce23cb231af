#pragma once

namespace nerrow
{

// JUCE 7's XWindowSystem::createWindow makes a colormap for every native window and never frees
// it: each window the program opens and closes (every message box) leaves a colormap behind, in
// the X server and in Xlib's records of this process. With this installed, the colormap JUCE
// made for a window is freed when JUCE destroys the window. Call once the display is open; does
// nothing without one.
void freeWindowColormapsWithTheirWindows();

} // namespace nerrow
