#pragma once

#include <juce_core/juce_core.h>

// Which firmware file names fit which product.
namespace quorvale
{

// True when the name fits the product's file-name patterns ("*" any run of characters, "?" any
// one, the whole name, letter case ignored); a product without patterns takes any name.
bool firmwareFileMatchesProduct(const juce::String& name, int productId);

// The name a chosen file is tested by: without its last extension, lower-cased, trimmed.
juce::String firmwareFileNameToTest(const juce::File& file);

} // namespace quorvale
