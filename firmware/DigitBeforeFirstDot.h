#pragma once

#include <juce_core/juce_core.h>

namespace quorvale
{

// The digit just before the first "." of a text, "V2.34" giving 2; 0 when there is no dot, the
// text starts with it, or the character before it is no digit.
class DigitBeforeFirstDot
{
public:
    int operator()(const juce::String& text) const;
};

inline constexpr DigitBeforeFirstDot digitBeforeFirstDot{};

} // namespace quorvale
