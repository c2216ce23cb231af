#pragma once

namespace nerrow
{

// Keeps the minimum and maximum size in the WM_NORMAL_HINTS of a window of ours that cannot be
// resized, equal to its size. XWindowSystem::setBounds sets them (updateConstraints) and at once
// replaces the whole property with the window's place and size alone, so a window manager that
// goes by these hints offers to resize and maximise a fixed-size window. Part of
// installX11Menders.
void installFixedSizeHints();

} // namespace nerrow
