#include "firmware/FirmwareServer.h"
#include "firmware/HttpTransfer.h"

#include <gtest/gtest.h>

using quorvale::HttpTransfer;

TEST(HttpTransferRedirect, OnlyHttpsToHttpsOrWithinAPlainHttpBaseIsFollowed)
{
    const struct
    {
        const char* base;
        const char* from;
        int status;
        const char* location;
        const char* expected; // null: refused
    } cases[] = {
        {"https://fw.example/", "https://fw.example/a.xml", 302, "https://cdn.example/b.xml",
         "https://cdn.example/b.xml"},
        {"https://fw.example/", "https://fw.example/d/a.xml", 301, "/b.xml",
         "https://fw.example/b.xml"},
        {"https://fw.example/", "https://fw.example/d/a.xml", 307, "b.xml",
         "https://fw.example/d/b.xml"},
        {"https://fw.example/", "https://fw.example/a.xml", 308, "//cdn.example/b.xml",
         "https://cdn.example/b.xml"},
        {"https://fw.example/", "https://fw.example/a.xml", 302, "http://fw.example/a.xml",
         nullptr},
        {"https://fw.example/", "https://fw.example/a.xml", 302, "ftp://fw.example/a.xml", nullptr},
        {"https://fw.example/", "https://fw.example/a.xml", 302, "file:///etc/passwd", nullptr},
        {"https://fw.example/", "https://fw.example/a.xml", 302, "", nullptr},
        {"https://fw.example/", "https://fw.example/a.xml", 200, "https://fw.example/b", nullptr},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/a.xml", 302, "/b.xml",
         "http://127.0.0.1:8080/b.xml"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/a.xml", 302,
         "http://127.0.0.1:8081/b.xml", nullptr},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/a.xml", 302, "ftp://127.0.0.1:8080/b",
         nullptr},
        {"http://127.0.0.1:8080/", "http://elsewhere.example/a.xml", 302, "/b.xml", nullptr},
        {"https://fw.example/", "http://fw.example/a.xml", 302, "https://fw.example/b.xml",
         nullptr},
        // Read as curl reads them: userinfo before another server, the base host on port 80.
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/a.xml", 302,
         "http://127.0.0.1:8080@127.0.0.1:8081/b.xml", nullptr},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/a.xml", 302, "http://127.0.0.1/x:8080",
         nullptr},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/a.xml", 302, "/x:8080/b.xml",
         "http://127.0.0.1:8080/x:8080/b.xml"},
        // A blank is encoded, as curl does when it follows a redirect itself.
        {"https://fw.example/", "https://fw.example/a.xml", 302, "/new dir/b.xml",
         "https://fw.example/new%20dir/b.xml"},
    };

    for (const auto& c : cases)
    {
        quorvale::setFirmwareServerBaseUrl(c.base);
        const auto to = HttpTransfer::allowedRedirect(c.from, c.status, c.location);
        const auto what = juce::String(c.from) + " -> " + c.location;
        if (c.expected == nullptr)
            EXPECT_FALSE(to.has_value()) << what << " gave " << *to;
        else
        {
            ASSERT_TRUE(to.has_value()) << what;
            EXPECT_EQ(*to, c.expected) << what;
        }
    }
}
