#pragma once

#include <cstddef>
#include <functional>

// Runs the work on a thread of its own whose stack holds the given number of bytes, and waits for
// it to end. Deep recursion gets room there that the caller's stack may not have. Only the pages
// the work touches take memory. When no thread can be made, the work runs on the caller's thread.
void runOnLargeStack(std::size_t stackBytes, const std::function<void()>& work);
