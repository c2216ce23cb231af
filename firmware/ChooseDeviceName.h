#pragma once

#include <juce_core/juce_core.h>

namespace quorvale
{

// Of the names, the product's port with the highest port number, the first of equal numbers; a
// port numbered -1 is never chosen. While no port of the product has been seen, and when the
// fallback is allowed, the last port under the maker's generic name stands in; empty when
// nothing fits.
class ChooseDeviceName
{
public:
    juce::String operator()(const juce::StringArray& names, int productId,
                            bool allowFallback) const;
};

inline constexpr ChooseDeviceName chooseDeviceName{};

} // namespace quorvale
