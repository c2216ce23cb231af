#pragma once

#include <functional>

// Waits in tests that drive windows or other processes. A bound on a wait only bounds a
// failure: the bounds are generous, so that a loaded machine slows a test down instead of
// failing it, and NERROW_TEST_TIMEOUT_SCALE (a factor, default 1) stretches them further on slow
// machines.
namespace nerrow::test
{

// For a window or dialog to appear, or a program to start or end.
constexpr int appearTimeoutMs = 60000;
// For the effect of a click or key on a window that is up.
constexpr int effectTimeoutMs = 30000;

// The bound scaled by NERROW_TEST_TIMEOUT_SCALE.
int scaledMs(int timeoutMs);

// Polls the condition every pollMs until it holds or the scaled bound is up; its last value. The
// message loop does not run meanwhile: a test with windows of its own waits with
// waitUntilRunningMessages (tests/support/gui/ScreenInput.h).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = effectTimeoutMs,
               int pollMs = 50);

} // namespace nerrow::test
