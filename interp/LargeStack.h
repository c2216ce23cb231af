#pragma once

#include <cstddef>
#include <functional>

// Runs the work on a thread of its own whose stack holds the given number of bytes, and waits for
// it to end. Deep recursion gets room there that the caller's stack may not have. Only the pages
// the work touches take memory. When no thread can be made, the work runs on the caller's thread.
void runOnLargeStack(std::size_t stackBytes, const std::function<void()>& work);

// Every level of an interpreter's evaluation takes less than this much stack, in the sanitizer
// build too.
constexpr std::size_t largeStackBytesPerLevel = 4096;

// Runs the work on a large stack for the given number of evaluation levels, or right here when
// it already runs on one: work done from inside deep work needs no thread of its own.
void runDeepWork(int levels, const std::function<void()>& work);
