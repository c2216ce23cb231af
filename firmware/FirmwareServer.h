#pragma once

#include <juce_core/juce_core.h>

// Where the maker's firmware catalogue server lies. The build sets the default address
// (NERROW_FIRMWARE_SERVER_URL); tests point it at a server of their own.
namespace quorvale
{

// The base address: scheme, host (and port) and a trailing "/".
juce::String firmwareServerBaseUrl();

// Replaces the base address for the rest of the process; a missing trailing "/" is added.
// An empty text restores the built-in default.
void setFirmwareServerBaseUrl(const juce::String& baseUrl);

// The address of a firmware file: the base address followed directly by the entry's "fw" path,
// with the characters a URL may not hold percent-encoded (existing %XX sequences are kept).
// An empty path, one holding control characters or one longer than curl takes (8,000,000 bytes)
// gives an empty URL.
juce::URL firmwareFileUrl(const juce::String& fw);

} // namespace quorvale
