#pragma once

namespace quorvale
{

// Waits while the message loop runs, in slices of at most 100 ms, so the wizard repaints and
// takes clicks and keys during a step. Goes through the process-wide clock.
void waitWithMessageLoop(int milliseconds);

} // namespace quorvale
