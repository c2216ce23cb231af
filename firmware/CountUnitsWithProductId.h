#pragma once

namespace quorvale
{

// The number of units of a product among the outputs: ports identified as the product, leaving out
// the further ports ("MIDIOUT2 (name)") of a unit.
class CountUnitsWithProductId
{
public:
    int operator()(int productId) const;
};

inline constexpr CountUnitsWithProductId countUnitsWithProductId{};

} // namespace quorvale
