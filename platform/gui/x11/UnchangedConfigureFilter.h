#pragma once

namespace nerrow
{

// Makes the program ignore a synthetic ConfigureNotify that tells a window of ours the place and
// size it already has. Window managers send one on many occasions (openbox on each click), and
// JUCE's XWindowSystem::handleConfigureNotifyEvent answers every ConfigureNotify of a window with
// a title bar by dismissing the pop-up menu that blocks it (dismissBlockingModals), so a list
// opened by a click could close again at once. Real moves and resizes still reach JUCE. Part of
// installX11Menders.
void installUnchangedConfigureFilter();

} // namespace nerrow
