#include "firmware/HttpTransfer.h"
#include "interp/SharedObjects.h"

#include "firmware/FirmwareServer.h"
#include "firmware/WaitWithMessageLoop.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace quorvale
{

namespace
{

// Below this many bytes a second for the stall time, a transfer has stalled.
constexpr long stallBytesPerSecond = 100;
// The longest wait for curl before looking at the stop request again; a wake-up ends it early.
constexpr int longestCurlWaitMs = 1000;

// Network deadlines are kept in real time: the server does not run on the program's clock.
double realTimeMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

bool isRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccessStatus(long status)
{
    return status >= 200 && status <= 299;
}

// Server-given bytes in a text of ours: printable ASCII stays, the rest is percent-encoded, so
// that no string conversion reads an invalid sequence.
// Built as bytes, with room for every byte encoded, and made a String once: a String grows by
// copying itself whole.
juce::String printable(const std::string& bytes)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(3 * bytes.size());
    for (const auto byte : bytes)
    {
        const auto c = (unsigned char) byte;
        if (c > 0x20 && c < 0x7f)
            text += (char) c;
        else
            text += {'%', hexDigits[c >> 4], hexDigits[c & 0x0F]};
    }
    return juce::String(text.data(), text.size());
}

struct UrlDeleter
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// An address as curl reads it; null when curl refuses it.
Url parseUrl(const std::string& text)
{
    Url url(curl_url());
    if (url == nullptr || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return nullptr;
    return url;
}

std::string partOf(CURLU* url, CURLUPart part, unsigned int flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
        return {};
    std::string value(text);
    curl_free(text);
    return value;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return (char) std::tolower(c); });
    return text;
}

// Scheme, host, zone and port, as curl connects to them: what a redirect may not leave.
std::string originOf(CURLU* url)
{
    return lowerCase(partOf(url, CURLUPART_SCHEME)) + "://" +
           lowerCase(partOf(url, CURLUPART_HOST)) + "%" + partOf(url, CURLUPART_ZONEID) + ":" +
           std::to_string(std::atol(partOf(url, CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str()));
}

bool isHttps(CURLU* url)
{
    return lowerCase(partOf(url, CURLUPART_SCHEME)) == "https";
}

Url redirectTarget(CURLU* from, long status, const std::string& location)
{
    if (!isRedirectStatus(status) || location.empty())
        return nullptr;

    // Setting a URL on a handle that holds one resolves it against that one, with the flags curl
    // follows a redirect with.
    Url to(curl_url_dup(from));
    if (to == nullptr || curl_url_set(to.get(), CURLUPART_URL, location.c_str(),
                                      CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK)
        return nullptr;

    const auto base = parseUrl(firmwareServerBaseUrl().toStdString());
    const bool secure = isHttps(from) && isHttps(to.get());
    const bool withinBase = base != nullptr && originOf(from) == originOf(base.get()) &&
                            originOf(to.get()) == originOf(base.get());
    if (secure || withinBase)
        return to;
    return nullptr;
}

// curl once per process, and a multi handle that keeps between requests the certificate store
// curl builds from the system bundle and the connections a server leaves open. Building the
// store counts in the connection time-out, and under AddressSanitizer on a busy machine takes
// seconds.
struct CurlProcess
{
    CurlProcess()
        : initialised(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK),
          multi(initialised ? curl_multi_init() : nullptr)
    {
    }

    const bool initialised;
    CURLM* const multi;
    std::atomic<bool> multiInUse{false};
};

CurlProcess& curlProcess()
{
    static CurlProcess process;
    return process;
}

} // namespace

// One GET through a curl easy handle, driven through a multi handle so that another thread can
// wake its wait. A redirect answer ends at its headers; the next hop goes to where curl's URL
// parser resolves its Location, on the same handles, when redirectTarget allows it.
class HttpTransfer::Request
{
public:
    struct Options
    {
        int stallMs;
        // Largest body; 0 for no limit.
        juce::int64 maxBytes;
        // False: the final answer's headers are enough.
        bool readBody;
        bool requireKnownEnd;
    };

    enum class Outcome
    {
        answered,
        noAnswer,
        refusedRedirect,
        tooManyRedirects,
        tooLarge,
        unknownEnd,
        brokeOff,
        writeFailed,
        stopped
    };

    struct Answer
    {
        Outcome outcome;
        // The last answer's status; 0 when none came.
        long status = 0;
        juce::int64 received = 0;
        juce::String detail;
    };

    using Sink = std::function<bool(const char* data, size_t size)>;

    explicit Request(const Options& optionsToUse) : options(optionsToUse)
    {
        auto& process = curlProcess();
        bool inUse = false;
        if (process.multi != nullptr && process.multiInUse.compare_exchange_strong(inUse, true))
            multi = process.multi;
        else
        {
            multi = curl_multi_init();
            ownsMulti = true;
        }

        if (process.initialised)
            easy = curl_easy_init();
        if (easy != nullptr)
            setOptions();
    }

    ~Request()
    {
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        if (!ownsMulti)
            curlProcess().multiInUse.store(false);
        else if (multi != nullptr)
            curl_multi_cleanup(multi);
    }

    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Call once.
    Answer run(const juce::String& url, const Sink& bodySink)
    {
        sink = &bodySink;
        address = parseUrl(url.toStdString());
        if (address == nullptr || easy == nullptr || multi == nullptr)
            return {Outcome::noAnswer, 0, 0, "the address cannot be used"};

        for (int redirects = 0;; ++redirects)
        {
            const auto code = exchange();

            if (stopRequested.load())
                return answer(Outcome::stopped);
            if (hop.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                return answer(Outcome::tooLarge);
            if (hop.unknownEnd)
                return answer(Outcome::unknownEnd);
            if (hop.writeFailed)
                return answer(Outcome::writeFailed);
            if (hop.status == 0)
                return answer(Outcome::noAnswer, errorTextOf(code));
            if (code != CURLE_OK && !hop.endedAtHeaders)
                return answer(Outcome::brokeOff, errorTextOf(code));
            if (!isRedirectStatus(hop.status))
                return answer(Outcome::answered);

            auto next = redirectTarget(address.get(), hop.status, hop.location);
            if (next == nullptr)
                return answer(Outcome::refusedRedirect,
                              printable(partOf(address.get(), CURLUPART_URL)));
            if (redirects == maxRedirects)
                return answer(Outcome::tooManyRedirects);
            address = std::move(next);
        }
    }

    // From any thread: run ends soon with Outcome::stopped.
    void stop()
    {
        stopRequested.store(true);
        if (multi != nullptr)
            curl_multi_wakeup(multi);
    }

private:
    // What one request and its answer gave.
    struct Hop
    {
        // Of the final answer, once its headers are in.
        long status = 0;
        std::string location;
        bool endedAtHeaders = false;
        juce::int64 received = 0;
        bool tooLarge = false;
        bool unknownEnd = false;
        bool writeFailed = false;
    };

    void setOptions()
    {
        const auto userAgent = std::string("curl/") + curl_version_info(CURLVERSION_NOW)->version;

        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        // curl keeps the certificate store between requests only when it comes from the bundle
        // alone; Debian's libcurl also names /etc/ssl/certs, which update-ca-certificates keeps
        // in step with the bundle.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, (long) options.stallMs);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, stallBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                         (long) std::max(1, (options.stallMs + 999) / 1000));
        if (options.maxBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) options.maxBytes);
        // A proxy's answer to CONNECT is not the server's.
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    }

    // One request to address, its answer into hop.
    CURLcode exchange()
    {
        hop = {};
        errorText[0] = 0;
        curl_easy_setopt(easy, CURLOPT_CURLU, address.get());
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
            return CURLE_FAILED_INIT;

        for (;;)
        {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0 ||
                stopRequested.load() ||
                curl_multi_poll(multi, nullptr, 0, longestCurlWaitMs, nullptr) != CURLM_OK)
                break;
        }

        // No word from curl means the request was stopped or the multi handle failed.
        auto code = CURLE_ABORTED_BY_CALLBACK;
        int left = 0;
        while (const auto* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                code = message->data.result;

        curl_multi_remove_handle(multi, easy);
        return code;
    }

    Answer answer(Outcome outcome, const juce::String& detail = {}) const
    {
        return {outcome, hop.status, hop.received, detail};
    }

    juce::String errorTextOf(CURLcode code) const
    {
        return printable(errorText[0] != 0 ? errorText : curl_easy_strerror(code));
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user)
    {
        auto& self = *static_cast<Request*>(user);
        const auto bytes = size * count;
        const bool endOfHeaders =
            (bytes == 2 && data[0] == '\r' && data[1] == '\n') || (bytes == 1 && data[0] == '\n');
        if (!endOfHeaders)
            return bytes;

        long status = 0;
        curl_easy_getinfo(self.easy, CURLINFO_RESPONSE_CODE, &status);
        // An interim answer; the final one follows.
        if (status < 200)
            return bytes;

        auto& hop = self.hop;
        hop.status = status;
        curl_header* location = nullptr;
        if (curl_easy_header(self.easy, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK)
            hop.location = location->value;

        // Only the body of a final 2xx answer is read, and only when it is wanted.
        if (!self.options.readBody || !isSuccessStatus(status))
        {
            hop.endedAtHeaders = true;
            return 0;
        }
        if (self.options.requireKnownEnd && !self.bodyEndIsKnown())
        {
            hop.unknownEnd = true;
            return 0;
        }
        return bytes;
    }

    // Whether curl tells a body cut short from a whole one, which it does for an announced
    // length, for chunked coding and for the frames of HTTP/2 and 3. Chunked coding counts in
    // HTTP/1.1 only, the version that has it: an HTTP/1.0 answer without a length is refused
    // whatever its headers say.
    bool bodyEndIsKnown() const
    {
        curl_off_t length = -1;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length >= 0)
            return true;

        long version = 0;
        curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
        if (version == CURL_HTTP_VERSION_2_0 || version == CURL_HTTP_VERSION_3)
            return true;
        return version == CURL_HTTP_VERSION_1_1 && hasChunkedCoding();
    }

    // curl decodes chunks when any coding that a Transfer-Encoding header lists is "chunked";
    // it gives each header's value without the blanks around it.
    bool hasChunkedCoding() const
    {
        curl_header* header = nullptr;
        for (size_t index = 0; curl_easy_header(easy, "Transfer-Encoding", index, CURLH_HEADER, -1,
                                                &header) == CURLHE_OK;
             ++index)
        {
            std::string_view codings(header->value);
            while (!codings.empty())
            {
                const auto comma = codings.find(',');
                auto coding = codings.substr(0, comma);
                codings = comma == std::string_view::npos ? std::string_view()
                                                          : codings.substr(comma + 1);
                const auto first = coding.find_first_not_of(" \t");
                if (first == std::string_view::npos)
                    continue;
                coding = coding.substr(first, coding.find_last_not_of(" \t") + 1 - first);
                if (lowerCase(std::string(coding)) == "chunked")
                    return true;
            }
        }
        return false;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user)
    {
        auto& self = *static_cast<Request*>(user);
        auto& hop = self.hop;
        const auto bytes = size * count;

        // curl refuses an announced length above the limit itself; a body without one is
        // counted here.
        hop.received += (juce::int64) bytes;
        if (self.options.maxBytes > 0 && hop.received > self.options.maxBytes)
        {
            hop.tooLarge = true;
            return 0;
        }
        if (!(*self.sink)(data, bytes))
        {
            hop.writeFailed = true;
            return 0;
        }
        return bytes;
    }

    const Options options;
    CURLM* multi = nullptr;
    bool ownsMulti = false;
    CURL* easy = nullptr;
    // Lives as long as the easy handle, which refers to it.
    Url address;
    char errorText[CURL_ERROR_SIZE] = {};
    const Sink* sink = nullptr;
    Hop hop;
    std::atomic<bool> stopRequested{false};
};

std::optional<juce::String> HttpTransfer::allowedRedirect(const juce::String& from, int status,
                                                          const juce::String& location)
{
    const auto address = parseUrl(from.toStdString());
    if (address == nullptr)
        return std::nullopt;

    const auto to = redirectTarget(address.get(), status, location.toStdString());
    if (to == nullptr)
        return std::nullopt;
    return printable(partOf(to.get(), CURLUPART_URL));
}

int HttpTransfer::probe(const juce::URL& url, int stallMs)
{
    Request request({stallMs, 0, false, false});
    const auto answer = request.run(url.toString(true), {});
    return answer.outcome == Request::Outcome::answered ? (int) answer.status : 0;
}

HttpTransfer::HttpTransfer(const juce::URL& urlToGet, const Limits& limitsToUse,
                           juce::OutputStream& destinationStream)
    : juce::Thread("HTTP transfer"), url(urlToGet.toString(true)), limits(limitsToUse),
      destination(destinationStream),
      request(std::make_unique<Request>(
          Request::Options{limits.stallMs, limits.maxBytes, true, limits.requireKnownEnd}))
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
    auto expected = Stop::none;
    stopReason.compare_exchange_strong(expected, reason);
    request->stop();
}

void HttpTransfer::run()
{
    result = transfer();
    finished.store(true);
}

juce::Result HttpTransfer::transfer()
{
    using Outcome = Request::Outcome;
    const auto answer = request->run(url, [this](const char* data, size_t size)
                                     { return destination.write(data, size); });

    switch (answer.outcome)
    {
    case Outcome::answered:
        // An error page is a finished transfer to curl; only a 2xx answer carries the file.
        if (isSuccessStatus(answer.status))
            return juce::Result::ok();
        return juce::Result::fail("The server answered with status " + juce::String(answer.status));
    case Outcome::noAnswer:
        return juce::Result::fail("No answer from the server (" + answer.detail + ")");
    case Outcome::refusedRedirect:
        return juce::Result::fail("A redirect from " + answer.detail + " was refused");
    case Outcome::tooManyRedirects:
        return juce::Result::fail("More than " + juce::String(maxRedirects) + " redirects");
    case Outcome::tooLarge:
        return juce::Result::fail("The file is larger than " + juce::String(limits.maxBytes) +
                                  " bytes");
    case Outcome::unknownEnd:
        return juce::Result::fail("The server announced neither the length nor chunked coding, "
                                  "so a file cut short could not be told from a whole one");
    case Outcome::brokeOff:
        return juce::Result::fail("The transfer broke off after " + juce::String(answer.received) +
                                  " bytes (" + answer.detail + ")");
    case Outcome::writeFailed:
        return juce::Result::fail("Could not write the received data");
    case Outcome::stopped:
        break;
    }

    return juce::Result::fail(stopReason.load() == Stop::timedOut ? "The transfer took too long"
                                                                  : "The transfer was cancelled");
}

} // namespace quorvale
