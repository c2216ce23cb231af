#pragma once

// The maker's code for one of its products, as the product catalogue derives it from a MIDI port
// name. 2000 stands for no product.
class ProductId
{
public:
    static constexpr int none = 2000;

    ProductId() = default;
    explicit ProductId(int idToUse) : id(idToUse) {}

    bool operator==(const ProductId& other) const { return id == other.id; }
    bool operator!=(const ProductId& other) const { return !(*this == other); }

    bool isNone() const { return id == none; }
    bool isValid() const;
    int valueOrNone() const;

private:
    int id = none;
};

bool isKnownProduct(int productId);
