#include "firmware/FirmwareServer.h"

#include <gtest/gtest.h>

using quorvale::firmwareFileUrl;
using quorvale::firmwareServerBaseUrl;
using quorvale::setFirmwareServerBaseUrl;

TEST(FirmwareServer, BuiltInAddressIsHttpsAndTheSetterKeepsTheTrailingSlash)
{
    setFirmwareServerBaseUrl({});
    const auto builtIn = firmwareServerBaseUrl();
    EXPECT_TRUE(builtIn.startsWith("https://")) << builtIn;
    EXPECT_TRUE(builtIn.endsWith("/")) << builtIn;

    setFirmwareServerBaseUrl("http://127.0.0.1:8123");
    EXPECT_EQ(firmwareServerBaseUrl(), "http://127.0.0.1:8123/");

    setFirmwareServerBaseUrl({});
    EXPECT_EQ(firmwareServerBaseUrl(), builtIn);
}

TEST(FirmwareServer, FileUrlEncodesWhatAUrlMayNotHold)
{
    setFirmwareServerBaseUrl("https://fw.test/");

    const struct
    {
        const char* fw;
        const char* url;
    } cases[] = {
        {"tessark/Tessark_8S_V1.05.bin", "https://fw.test/tessark/Tessark_8S_V1.05.bin"},
        {"Tessark 4S VST 1.05.bin", "https://fw.test/Tessark%204S%20VST%201.05.bin"},
        {"already%20escaped%2F.bin", "https://fw.test/already%20escaped%2F.bin"},
        {"100%.bin", "https://fw.test/100%25.bin"},
        {"bad%2g%", "https://fw.test/bad%252g%25"},
        {"a\"<>\\^`{|}.bin", "https://fw.test/a%22%3C%3E%5C%5E%60%7B%7C%7D.bin"},
        {"f.bin?v=1&x=~-_.!*'();:@$+,[]#top", "https://fw.test/f.bin?v=1&x=~-_.!*'();:@$+,[]#top"},
        {"Tessärk.bin", "https://fw.test/Tess%C3%A4rk.bin"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(firmwareFileUrl(juce::CharPointer_UTF8(c.fw)).toString(true), c.url) << c.fw;
}

TEST(FirmwareServer, EmptyPathOrControlCharactersGiveNoUrl)
{
    for (const auto& fw : {juce::String(), juce::String("a\tb.bin"),
                           juce::String("line\nbreak.bin"), juce::String("del\x7f.bin")})
        EXPECT_TRUE(firmwareFileUrl(fw).isEmpty()) << fw.quoted();
}

TEST(FirmwareServer, APathLongerThanCurlTakesGivesNoUrl)
{
    EXPECT_FALSE(firmwareFileUrl(juce::String::repeatedString("a", 8000000)).isEmpty());
    EXPECT_TRUE(firmwareFileUrl(juce::String::repeatedString("a", 8000001)).isEmpty());
}
