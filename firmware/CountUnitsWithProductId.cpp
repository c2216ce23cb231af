/*
 * Counts the output display names identified as the product; the case-sensitive pattern drops a
 * unit's further ports, so each unit counts once.
 */
#include "firmware/CountUnitsWithProductId.h"
#include "interp/SharedObjects.h"

#include "core/ProductCatalogue.h"
#include "firmware/PortNameRules.h"

namespace quorvale
{

int CountUnitsWithProductId::operator()(int productId) const
{
    const ProductId product(productId);
    int count = 0;
    for (const auto& name : getMidiPortDisplayNames(true, true, true))
        if (getProductIdFromName(name) == product && !name.matchesWildcard("MIDIOUT? (*)", false))
            ++count;

    return count;
}

} // namespace quorvale
