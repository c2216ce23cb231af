#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quorvale
{

// One HTTP GET on a worker thread, streamed into an output stream, while the message thread
// keeps running its message loop. libcurl does the request; redirects are followed one hop at a
// time, each checked by allowedRedirect. It succeeds only with a 2xx status, the whole announced
// length (or every chunk) and at most the byte limit; a stalled server, the overall deadline or
// the caller ends it.
class HttpTransfer : private juce::Thread
{
public:
    struct Limits
    {
        // Connecting, or any stretch this long below 100 bytes a second, ends the transfer.
        int stallMs;
        // From the request to the last byte.
        int overallMs;
        // Largest body accepted; 0 for no limit.
        juce::int64 maxBytes;
        // Refuse a body whose end cannot be known: an HTTP/1 answer with neither a
        // Content-Length nor chunked coding ends when the connection closes, so a body cut short
        // would look whole.
        bool requireKnownEnd = false;
    };

    // Redirects followed, as the catalogue probe does.
    static constexpr int maxRedirects = 5;

    // Where a redirect answer from an address leads (a Location relative to from is resolved),
    // when that may be followed: from https to https, or within the server's base address when
    // the build set a plain-http one. Addresses are read by curl's own URL parser, so the scheme,
    // host and port compared are those curl would connect to.
    static std::optional<juce::String> allowedRedirect(const juce::String& from, int status,
                                                       const juce::String& location);

    // The status of the answer to a GET on url after the allowed redirects, its body left
    // unread; 0 when no answer came. On the calling thread: connecting, or any stretch of
    // stallMs below 100 bytes a second, ends it.
    static int probe(const juce::URL& url, int stallMs);

    // How often the waiting thread looks at the worker.
    static constexpr int pollIntervalMs = 32;

    HttpTransfer(const juce::URL& url, const Limits& limits, juce::OutputStream& destination);
    ~HttpTransfer() override;

    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Runs the transfer to its end, waiting with the message loop running and asking
    // cancelRequested at every look. Returns once the worker has stopped, so the destination is
    // the caller's again. Call it once.
    juce::Result perform(const std::function<bool()>& cancelRequested = {});

private:
    class Request;

    enum class Stop
    {
        none,
        cancelled,
        timedOut
    };

    void run() override;
    juce::Result transfer();
    void stop(Stop reason);

    const juce::String url;
    const Limits limits;
    juce::OutputStream& destination;

    const std::unique_ptr<Request> request;
    std::atomic<Stop> stopReason{Stop::none};
    std::atomic<bool> finished{false};
    juce::Result result{juce::Result::ok()};
};

} // namespace quorvale
