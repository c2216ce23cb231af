#include "firmware/HttpTransfer.h"
#include "interp/SharedObjects.h"

#include "firmware/FirmwareServer.h"
#include "firmware/WaitWithMessageLoop.h"

namespace quorvale
{

namespace
{

constexpr int readChunkBytes = 16384;

// Network deadlines are kept in real time: the server does not run on the program's clock.
double realTimeMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Scheme, host and port: what a redirect may not leave.
juce::String originOf(const juce::URL& url)
{
    return url.getScheme().toLowerCase() + "://" + url.getDomain().toLowerCase() + ":" +
           juce::String(url.getPort());
}

bool isHttps(const juce::URL& url)
{
    return url.getScheme().equalsIgnoreCase("https");
}

// A Location resolved against the address that answered with it.
juce::URL resolveLocation(const juce::URL& from, const juce::String& location)
{
    const auto schemeEnd = location.indexOf("://");
    if (schemeEnd > 0 &&
        location.substring(0, schemeEnd)
            .containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-."))
        return juce::URL(location);
    if (location.startsWith("//"))
        return juce::URL(from.getScheme() + ":" + location);

    const auto port = from.getPort();
    const auto root = from.getScheme() + "://" + from.getDomain() +
                      (port > 0 ? ":" + juce::String(port) : juce::String());
    if (location.startsWithChar('/'))
        return juce::URL(root + location);

    const auto path = from.getSubPath(false);
    return juce::URL(root + "/" + path.substring(0, path.lastIndexOfChar('/') + 1) + location);
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

bool HttpTransfer::followAllowedRedirect(juce::URL& address, juce::WebInputStream& answer)
{
    auto next =
        allowedRedirect(address, answer.getStatusCode(), answer.getResponseHeaders()["Location"]);
    if (!next.has_value())
        return false;
    // Moved, not copied: JUCE's copy of a URL without POST data passes memcpy a null pointer.
    address = std::move(*next);
    return true;
}

std::optional<juce::URL> HttpTransfer::allowedRedirect(const juce::URL& from, int status,
                                                       const juce::String& locationText)
{
    const auto location = locationText.trim();
    if (!isRedirectStatus(status) || location.isEmpty())
        return std::nullopt;

    const auto to = resolveLocation(from, location);
    const auto base = originOf(juce::URL(firmwareServerBaseUrl()));
    const bool secure = isHttps(from) && isHttps(to);
    const bool withinBase = originOf(from) == base && originOf(to) == base;
    if (secure || withinBase)
        return to;
    return std::nullopt;
}

HttpTransfer::HttpTransfer(const juce::URL& urlToGet, const Limits& limitsToUse,
                           juce::OutputStream& destinationStream)
    : juce::Thread("HTTP transfer"), url(urlToGet), limits(limitsToUse),
      destination(destinationStream)
{
}

HttpTransfer::~HttpTransfer()
{
    stop(Stop::cancelled);
    waitForThreadToExit(-1);
}

juce::Result HttpTransfer::perform(const std::function<bool()>& cancelRequested)
{
    const auto deadline = realTimeMs() + limits.overallMs;

    if (!startThread())
        return juce::Result::fail("Could not start the transfer thread");

    while (!finished.load())
    {
        if (cancelRequested && cancelRequested())
            stop(Stop::cancelled);
        else if (realTimeMs() >= deadline)
            stop(Stop::timedOut);

        waitWithMessageLoop(pollIntervalMs);
    }

    waitForThreadToExit(-1);
    return result;
}

void HttpTransfer::stop(Stop reason)
{
    const juce::ScopedLock lock(streamLock);

    auto expected = Stop::none;
    stopReason.compare_exchange_strong(expected, reason);

    // Breaks a blocking connect or read on the worker.
    if (stream != nullptr)
        stream->cancel();
}

void HttpTransfer::run()
{
    result = transfer();

    {
        const juce::ScopedLock lock(streamLock);
        stream.reset();
    }

    finished.store(true);
}

juce::Result HttpTransfer::stoppedResult() const
{
    return juce::Result::fail(stopReason.load() == Stop::timedOut ? "The transfer took too long"
                                                                  : "The transfer was cancelled");
}

juce::Result HttpTransfer::connect()
{
    auto address = url;
    for (int redirects = 0;; ++redirects)
    {
        juce::WebInputStream* web = nullptr;
        {
            const juce::ScopedLock lock(streamLock);
            if (stopReason.load() != Stop::none)
                return stoppedResult();

            stream = std::make_unique<juce::WebInputStream>(address, false);
            stream->withConnectionTimeout(limits.stallMs);
            stream->withNumRedirectsToFollow(0);
            web = stream.get();
        }

        const bool connected = web->connect(nullptr);

        if (stopReason.load() != Stop::none)
            return stoppedResult();

        const int status = web->getStatusCode();
        if (!connected || web->isError())
            return juce::Result::fail("No answer from the server (status " + juce::String(status) +
                                      ")");

        if (!isRedirectStatus(status))
            return juce::Result::ok();

        const auto from = address.toString(false);
        if (!followAllowedRedirect(address, *web))
            return juce::Result::fail("A redirect from " + from + " was refused");
        if (redirects == maxRedirects)
            return juce::Result::fail("More than " + juce::String(maxRedirects) + " redirects");
    }
}

juce::Result HttpTransfer::transfer()
{
    const auto connected = connect();
    if (connected.failed())
        return connected;

    auto* web = stream.get();
    const int status = web->getStatusCode();

    // An error page is a finished transfer to curl; only a 2xx answer carries the file.
    if (status < 200 || status > 299)
        return juce::Result::fail("The server answered with status " + juce::String(status));

    const auto announced = web->getTotalLength();
    if (limits.maxBytes > 0 && announced > limits.maxBytes)
        return juce::Result::fail("The file is larger than " + juce::String(limits.maxBytes) +
                                  " bytes");

    juce::HeapBlock<char> buffer(readChunkBytes);
    juce::int64 received = 0;

    for (;;)
    {
        const int count = web->read(buffer.get(), readChunkBytes);

        if (stopReason.load() != Stop::none)
            return stoppedResult();

        if (count <= 0)
            break;

        received += count;
        if (limits.maxBytes > 0 && received > limits.maxBytes)
            return juce::Result::fail("The file is larger than " + juce::String(limits.maxBytes) +
                                      " bytes");

        if (!destination.write(buffer.get(), (size_t) count))
            return juce::Result::fail("Could not write the received data");
    }

    if (web->isError())
        return juce::Result::fail("The transfer broke off after " + juce::String(received) +
                                  " bytes");

    if (announced >= 0 && received != announced)
        return juce::Result::fail("Received " + juce::String(received) + " of " +
                                  juce::String(announced) + " bytes");

    return juce::Result::ok();
}

} // namespace quorvale
