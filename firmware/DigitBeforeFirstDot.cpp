/*
 * Reads only the single character before the first dot as a digit, so "V12.3" gives 2, not 12.
 */
#include "firmware/DigitBeforeFirstDot.h"
#include "interp/SharedObjects.h"

namespace quorvale
{

int DigitBeforeFirstDot::operator()(const juce::String& text) const
{
    const int dot = text.indexOfChar('.');
    if (dot <= 0)
        return 0;

    const auto c = text[dot - 1];
    return (c >= '0' && c <= '9') ? (int) (c - '0') : 0;
}

} // namespace quorvale
