#include "firmware/HttpTransfer.h"
#include "interp/SharedObjects.h"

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

} // namespace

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

juce::Result HttpTransfer::transfer()
{
    juce::WebInputStream* web = nullptr;
    {
        const juce::ScopedLock lock(streamLock);
        if (stopReason.load() != Stop::none)
            return stoppedResult();

        stream = std::make_unique<juce::WebInputStream>(url, false);
        stream->withConnectionTimeout(limits.stallMs);
        stream->withNumRedirectsToFollow(maxRedirects);
        web = stream.get();
    }

    const bool connected = web->connect(nullptr);

    if (stopReason.load() != Stop::none)
        return stoppedResult();

    const int status = web->getStatusCode();
    if (!connected || web->isError())
        return juce::Result::fail("No answer from the server (status " + juce::String(status) +
                                  ")");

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
