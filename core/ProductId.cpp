/*
 * Any id other than none counts as a known product; valueOrNone returns ids that pass that test
 * unchanged.
 */
#include "core/ProductId.h"
#include "interp/SharedObjects.h"

bool isKnownProduct(int productId)
{
    return productId != ProductId::none;
}

bool ProductId::isValid() const
{
    return isKnownProduct(id);
}

int ProductId::valueOrNone() const
{
    return isValid() ? id : none;
}
