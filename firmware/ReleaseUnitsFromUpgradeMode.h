#pragma once

namespace quorvale
{

// Sends the reset packet to every output that is a unit's upgrade-mode port, 1 ms after each
// message, and then waits 50 ms for the units to go. Each output is opened by its position in the
// system's own list, so blank names elsewhere in it change nothing.
void releaseUnitsFromUpgradeMode();

} // namespace quorvale
