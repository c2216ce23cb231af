#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quorvale
{

// One HTTP GET on a worker thread, streamed into an output stream, while the message thread
// keeps running its message loop. It succeeds only with a 2xx status, the whole announced
// length and at most the byte limit; a stalled server, the overall deadline or the caller
// ends it.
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
    };

    // Redirects followed, as the catalogue probe does.
    static constexpr int maxRedirects = 5;

    // Where a redirect answer from an address leads, when that may be followed: from https to
    // https, or within the server's base address when the build set a plain-http one. JUCE (through
    // curl) would follow any redirect to any protocol, so streams are opened with none followed
    // and each Location is checked here.
    static std::optional<juce::URL> allowedRedirect(const juce::URL& from, int status,
                                                    const juce::String& location);
    // Moves the address on to where the answer's redirect leads, when that may be followed;
    // false, leaving it, otherwise.
    static bool followAllowedRedirect(juce::URL& address, juce::WebInputStream& answer);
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
    enum class Stop
    {
        none,
        cancelled,
        timedOut
    };

    void run() override;
    juce::Result transfer();
    // Opens the stream on the address, following the allowed redirects.
    juce::Result connect();
    juce::Result stoppedResult() const;
    void stop(Stop reason);

    const juce::URL url;
    const Limits limits;
    juce::OutputStream& destination;

    juce::CriticalSection streamLock;
    std::unique_ptr<juce::WebInputStream> stream;
    std::atomic<Stop> stopReason{Stop::none};
    std::atomic<bool> finished{false};
    juce::Result result{juce::Result::ok()};
};

} // namespace quorvale
