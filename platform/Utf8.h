#pragma once

#include <cstddef>

namespace nerrow
{

// True when the bytes are UTF-8 without overlong forms, surrogates, values past U+10FFFF or NUL.
// JUCE's strings take their bytes for valid UTF-8 and read past the end of a broken sequence, so
// outside text passes this before it becomes a juce::String.
bool isValidUtf8(const void* data, size_t size);

} // namespace nerrow
