#pragma once

#include "core/ProductId.h"

#include <juce_core/juce_core.h>

// The maker's products are known only by their MIDI port names. Two sets of patterns and model
// names exist: the normal one and that of one family of other products.

// 1 selects the special set for both functions below; any other value the normal set. The
// firmware wizard sets it when it opens and leaves it set when it closes.
extern int specialFamilySelected;

// The product a port or product name belongs to; none when no pattern of the set in force fits.
ProductId getProductIdFromName(const juce::String& name);

// The model name of the set in force; "Unknown" for an id the set does not name.
juce::String getProductName(int productId);
