#pragma once

#include "tests/support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace nerrow::test
{

// The firmware catalogue server of tests/fixtures (python3's standard library) on 127.0.0.1,
// serving the files of a temporary folder, for the life of this object. Rules (see the script) make
// it fail in chosen ways; every request is logged as it arrives.
class CatalogueServer
{
public:
    struct Tls
    {
        juce::File certificate;
        juce::File key;
    };

    explicit CatalogueServer(const juce::StringArray& rules = {}, const Tls* tls = nullptr);
    ~CatalogueServer();

    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    bool isRunning() const { return port > 0; }
    int getPort() const { return port; }

    // "http://127.0.0.1:<port>/", or https with TLS and the given host name.
    juce::String getBaseUrl(const juce::String& host = "127.0.0.1") const;

    // Every request so far, "GET /path?query", in order of arrival.
    juce::StringArray getRequests() const;
    int countRequests(const juce::String& target) const;

    // Writes a file under the served folder, creating its folders.
    juce::File writeFile(const juce::String& path, const juce::String& text) const;
    juce::File writeFile(const juce::String& path, const juce::MemoryBlock& data) const;

private:
    TempFolder folder;
    juce::File root;
    juce::File log;
    bool tlsOn = false;
    std::unique_ptr<juce::ChildProcess> process;
    int port = 0;
};

} // namespace nerrow::test
