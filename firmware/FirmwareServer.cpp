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
    if (fw.isEmpty())
        return {};

    for (auto c : fw)
        if (isControlCharacter(c))
            return {};

    // curl refuses a raw blank or control character, so a path from the catalogue is made safe
    // here; what is already escaped stays as it is.
    // Built as bytes and made a String once: a String grows by copying itself whole.
    static const char hexDigits[] = "0123456789ABCDEF";
    const auto* utf8 = reinterpret_cast<const unsigned char*>(fw.toRawUTF8());
    const auto length = fw.getNumBytesAsUTF8();
    std::string encoded;
    encoded.reserve(length);

    for (size_t i = 0; i < length; ++i)
    {
        const auto c = utf8[i];
        const bool escapeSequence =
            c == '%' && i + 2 < length && isHexDigit(utf8[i + 1]) && isHexDigit(utf8[i + 2]);

        if (escapeSequence || (c != '%' && isUrlCharacter(c)))
            encoded += (char) c;
        else
            encoded += {'%', hexDigits[c >> 4], hexDigits[c & 0x0F]};
    }

    return juce::URL::createWithoutParsing(firmwareServerBaseUrl() +
                                           juce::String(encoded.data(), encoded.size()));
}

} // namespace quorvale
