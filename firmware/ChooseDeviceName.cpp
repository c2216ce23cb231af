/*
 * Walks the names once, keeping the product's port with the best number and, until such a port is
 * seen, the last maker port when the fallback is allowed.
 */
#include "firmware/ChooseDeviceName.h"
#include "interp/SharedObjects.h"

#include "core/ProductCatalogue.h"
#include "firmware/PortNameRules.h"
#include "firmware/PortNumberOfName.h"

namespace quorvale
{

juce::String ChooseDeviceName::operator()(const juce::StringArray& names, int productId,
                                          bool allowFallback) const
{
    const ProductId product(productId);
    juce::String result;
    int best = -1;
    for (const auto& name : names)
    {
        if (getProductIdFromName(name) == product)
        {
            const int number = portNumberOfName(name);
            // Strictly greater: with numbers 1, 3, 3 the first port numbered 3 stays, and best
            // starting at -1 keeps a port numbered -1 out.
            if (number > best)
            {
                best = number;
                result = name;
            }
        }
        else if (best == -1 && allowFallback && name.matchesWildcard(makerPortPattern, true))
        {
            result = name;
        }
    }

    return result;
}

} // namespace quorvale
