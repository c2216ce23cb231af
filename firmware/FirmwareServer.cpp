#include "firmware/FirmwareServer.h"
#include "interp/SharedObjects.h"

#include <cstring>
#include <string>

#ifndef NERROW_FIRMWARE_SERVER_URL
#error "the build defines NERROW_FIRMWARE_SERVER_URL"
#endif

namespace quorvale
{

namespace
{

juce::String withTrailingSlash(const juce::String& url)
{
    return url.endsWithChar('/') ? url : url + "/";
}

juce::String& configuredBaseUrl()
{
    static juce::String url = withTrailingSlash(NERROW_FIRMWARE_SERVER_URL);
    return url;
}

// curl takes no longer URL, so a longer path could never be fetched.
constexpr size_t longestPathBytes = 8000000;

bool isControlCharacter(juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// Characters that stand in a URL as they are: the unreserved and the reserved ones.
bool isUrlCharacter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr);
}

bool isHexDigit(unsigned char c)
{
    return juce::CharacterFunctions::getHexDigitValue(c) >= 0;
}

} // namespace

juce::String firmwareServerBaseUrl()
{
    return configuredBaseUrl();
}

void setFirmwareServerBaseUrl(const juce::String& baseUrl)
{
    configuredBaseUrl() =
        withTrailingSlash(baseUrl.isEmpty() ? NERROW_FIRMWARE_SERVER_URL : baseUrl);
}

juce::URL firmwareFileUrl(const juce::String& fw)
{
    if (fw.isEmpty() || fw.getNumBytesAsUTF8() > longestPathBytes)
        return {};

    for (auto c : fw)
        if (isControlCharacter(c))
            return {};

    // curl refuses a raw blank or control character, so a path from the catalogue is made safe
    // here; what is already escaped stays as it is.
    // Built as bytes, with room for every byte encoded, and made a String once: a String grows
    // by copying itself whole.
    static const char hexDigits[] = "0123456789ABCDEF";
    const auto* utf8 = reinterpret_cast<const unsigned char*>(fw.toRawUTF8());
    const auto length = fw.getNumBytesAsUTF8();
    auto url = firmwareServerBaseUrl().toStdString();
    url.reserve(url.size() + 3 * length);

    for (size_t i = 0; i < length; ++i)
    {
        const auto c = utf8[i];
        const bool escapeSequence =
            c == '%' && i + 2 < length && isHexDigit(utf8[i + 1]) && isHexDigit(utf8[i + 2]);

        if (escapeSequence || (c != '%' && isUrlCharacter(c)))
            url += (char) c;
        else
            url += {'%', hexDigits[c >> 4], hexDigits[c & 0x0F]};
    }

    return juce::URL::createWithoutParsing(juce::String::fromUTF8(url.data(), (int) url.size()));
}

} // namespace quorvale
