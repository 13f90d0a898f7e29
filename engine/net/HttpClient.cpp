/*
 * Runs HTTP requests on libcurl's multi interface, with no thread of its own: transfers advance
 * when Poll or PumpUntilIdle is called. Send sets up a Transfer and keeps it in mRunning under its
 * id; when curl reports it done, its answer moves to mFinished, and Poll then runs the callbacks.
 * Requests that fail before they start and cancelled ones join the same queue, so callers always
 * hear back from Poll and never from inside Send or Cancel. Whoever takes a Transfer out of
 * mRunning must also Release it, because its curl objects are raw pointers.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/render/PngDecoder.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <mutex>
#include <string_view>
#include <utility>

namespace engine {

// State of one request while curl works on it. Curl keeps raw pointers to this object and to
// several of its fields, so it lives on the heap behind a unique_ptr and must stay at one address
// until Release. It has no destructor that frees the curl objects.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    // Curl uses this list without copying it, so it is freed after the easy handle.
    curl_slist* headerList = nullptr;
    /// Address without query or credentials, for log lines.
    std::string logUrl;
    /// Outlives the transfer's use of it: CURLOPT_POSTFIELDS does not copy.
    std::vector<std::uint8_t> postBody;
    HttpResponse response;
    HttpRequest::Callback callback;
    std::size_t maxBodyBytes = HttpRequest::kDefaultMaxBodyBytes;
    /// The body grew past maxBodyBytes and the transfer was stopped.
    bool tooLarge = false;
    // Curl writes its detailed error text here. It starts zeroed, so an empty first byte tells
    // Complete that there is no detail.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

/// The scheme, host and port of an address ("http://127.0.0.1:8765"); the address itself when it has no
/// scheme.
std::string HostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    // The search starts 3 characters on, past the "://", to find the first slash after the host.
    // With no such slash, find returns npos and substr takes the whole rest.
    return scheme == std::string::npos ? url : url.substr(0, url.find('/', scheme + 3));
}

// One redirect more than this ends the transfer with a curl error that MapError reports as Other.
constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "Velmoor/" VELMOOR_VERSION;

void InitCurlOnce() {
    // curl_global_init is not thread-safe in every libcurl build, and must run before any other call.
    // It is never undone: other threads may still hold handles when the process ends.
    static std::once_flag once;
    // A failed initialisation is logged but not tried again, as the lambda still returns normally
    // and call_once counts it as done.
    std::call_once(once, [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) {
            Log::Error(std::string("libcurl initialisation failed: ") + curl_easy_strerror(code));
        }
    });
}

// Folds curl's many codes into the few kinds of error that callers tell apart. Codes not listed,
// such as too many redirects, become Other; Complete deals with the size limit before it asks
// here.
HttpError MapError(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return HttpError::ConnectionFailed;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpError::ResolveFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return HttpError::TlsFailed;
    default:
        return HttpError::Other;
    }
}

// Returns a view into the caller's text, valid only as long as that text; all blanks give an empty
// view.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Called once per header line of every answer in the redirect chain (and of "100 Continue"); a status
// line starts a new answer, so only the final answer's headers are kept.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& headers = static_cast<HttpResponse*>(user)->headers;
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        // Splits at the first colon, so a value may hold colons itself. The blank line that ends
        // the headers has no colon and is skipped. Repeated names stay separate entries, in order
        // of arrival.
        headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                             std::string(Trim(line.substr(colon + 1))));
    }
    // Curl takes any other count as a failure and aborts the transfer.
    return size * count;
}

bool HasLineBreak(std::string_view text) {
    // The explicit length 3 keeps the zero byte in the set; built from a plain literal, the view
    // would end before it. A line break would start another header line, and a zero byte would cut
    // the text short in c_str().
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values, which a plain char above 127 can be, hence the
        // casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Joins the fields as escaped name=value pairs in the given order: ("a b", "1") and ("c", "x&y")
// become a%20b=1&c=x%26y. Gives nullopt when a field is too long or curl cannot escape it.
std::optional<std::string> EncodeForm(CURL* easy, const std::vector<HttpFormField>& fields) {
    std::string encoded;
    for (const HttpFormField& field : fields) {
        // curl_easy_escape takes its length as an int, so a longer field would be cut or turn
        // negative in the casts below.
        if (field.name.size() > INT_MAX || field.value.size() > INT_MAX) {
            return std::nullopt;
        }
        char* name = curl_easy_escape(easy, field.name.data(), static_cast<int>(field.name.size()));
        char* value = curl_easy_escape(easy, field.value.data(), static_cast<int>(field.value.size()));
        if (name != nullptr && value != nullptr) {
            if (!encoded.empty()) {
                encoded += '&';
            }
            encoded.append(name).append("=").append(value);
        }
        // Both are freed before the failure check, so nothing leaks when just one of them was
        // made; curl_free accepts null.
        curl_free(name);
        curl_free(value);
        if (name == nullptr || value == nullptr) {
            return std::nullopt;
        }
    }
    return encoded;
}

// curl_slist_append returns null on failure and leaves the list as it was, so keep the old head then.
bool AppendHeader(curl_slist*& list, const std::string& line) {
    // Curl copies the text, so the line may be a temporary.
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (longer == nullptr) {
        return false;
    }
    list = longer;
    return true;
}

// Holds the flag true for the length of a scope, and clears it on every way out, including an
// exception thrown by a callback.
struct PollingScope {
    explicit PollingScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~PollingScope() { mFlag = false; }
    PollingScope(const PollingScope&) = delete;
    PollingScope& operator=(const PollingScope&) = delete;
    bool& mFlag;
};

} // namespace

HttpClient::HttpClient() {
    InitCurlOnce();
    mMulti = curl_multi_init();
    // The object stays usable without a multi handle: Send then queues an error for each request,
    // and Poll still delivers it.
    if (mMulti == nullptr) {
        Log::Error("HTTP client unavailable: libcurl multi handle could not be created");
    }
}

HttpClient::~HttpClient() {
    // Callbacks of running and finished requests are dropped uncalled: their owners may be gone already.
    for (auto& [id, transfer] : mRunning) {
        // Easy handles must leave the multi handle before it is cleaned up below.
        Release(*transfer);
    }
    if (mMulti != nullptr) {
        curl_multi_cleanup(mMulti);
    }
}

// Starts a request and returns its id, even when it could not be started; the failure then reaches
// the callback in a later Poll. The callback stays in the request until the transfer is running,
// so each failure branch can still hand it to Fail.
HttpRequestId HttpClient::Send(HttpRequest request) {
    const HttpRequestId id = mNextId++;
    if (mMulti == nullptr) {
        Fail(std::move(request.callback), HttpError::Other, "HTTP client unavailable");
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->logUrl = Log::Address(request.url);
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        Log::Error("HTTP request to " + transfer->logUrl + " not sent: no transfer handle");
        Fail(std::move(request.callback), HttpError::Other, "no transfer handle");
        return id;
    }
    std::optional<std::string> problem = Configure(*transfer, request);
    // Adding comes last, after all options are set, and is skipped when Configure found a problem.
    if (!problem && curl_multi_add_handle(mMulti, transfer->easy) != CURLM_OK) {
        problem = "transfer could not be started";
    }
    if (problem) {
        Log::Warning("HTTP request to " + transfer->logUrl + " not sent: " + *problem);
        // This transfer never reaches mRunning, so nothing else would free its handle and header
        // list.
        Release(*transfer);
        Fail(std::move(request.callback), HttpError::Other, std::move(*problem));
        return id;
    }
    transfer->callback = std::move(request.callback);
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to curl stay
    // valid.
    mRunning.emplace(id, std::move(transfer));
    return id;
}

// Checks the request and sets every option on the easy handle; returns nullopt on success, else
// the reason. It moves the body out of the request. After a failure the header list may be half
// built, which Send cleans up through Release.
std::optional<std::string> HttpClient::Configure(Transfer& transfer, HttpRequest& request) {
    // A content type alone counts as a body, so it also rules out GET and form fields.
    const bool hasBody = !request.body.empty() || !request.contentType.empty();
    const bool hasForm = !request.form.empty();
    if (request.method == HttpMethod::Get && (hasBody || hasForm)) {
        // Debug builds stop here; with asserts off the request fails with the same text.
        assert(false && "a GET request carries no body or form");
        return "a GET request carries no body or form";
    }
    if (hasBody && hasForm) {
        assert(false && "a request carries a body or form fields, not both");
        return "a request carries a body or form fields, not both";
    }
    if (request.url.empty()) {
        return "empty address";
    }

    CURL* easy = transfer.easy;
    // Lets Complete find the Transfer again from nothing but the easy handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its time-outs, which does not mix with other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Without the protocol limits a redirect could reach file:// or other schemes, so a libcurl that
    // refuses them refuses the request.
    if (curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) != CURLE_OK) {
        return "protocols cannot be limited to http and https";
    }
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    // The two data pointers differ: WriteBody casts to Transfer, while ReadHeader casts to
    // HttpResponse. Each must match its function.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer.response);
    // Zero, negative, NaN and infinite time-outs all fall back to the default, as a comparison
    // with NaN is false.
    const double timeout = request.timeoutSeconds > 0.0 && std::isfinite(request.timeoutSeconds)
                               ? request.timeoutSeconds
                               : HttpRequest::kDefaultTimeoutSeconds;
    // At least 1 ms: 0 would mean no limit at all.
    const double ms = std::min(timeout * 1000.0, static_cast<double>(LONG_MAX / 2));
    // The cap above keeps the rounded value inside a long. 2.5 seconds gives 2500, while 0.0004
    // seconds is 0.4 ms, rounds to 0 and is raised to 1.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(ms)));
    transfer.maxBodyBytes = request.maxBodyBytes;
    // Refuses an announced length over the limit before any of it arrives; WriteBody catches the rest.
    curl_easy_setopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(
            request.maxBodyBytes, static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max()))));

    bool callerSetsContentType = false;
    for (const auto& [name, value] : request.headers) {
        // A colon in the name would move the point where the header is split, and a line break
        // would add a header of its own.
        if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) ||
            HasLineBreak(value)) {
            return "invalid header name or value";
        }
        // Header names ignore case, so "content-type" counts too. The caller's own header then
        // wins, and none is added below.
        callerSetsContentType = callerSetsContentType || EqualsNoCase(name, "Content-Type");
        // "Name:" with nothing after it would remove the header; "Name;" sends it empty.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        if (!AppendHeader(transfer.headerList, line)) {
            return "out of memory for headers";
        }
    }

    if (request.method == HttpMethod::Post) {
        std::string contentType;
        if (hasForm) {
            std::optional<std::string> encoded = EncodeForm(easy, request.form);
            if (!encoded) {
                return "form fields could not be encoded";
            }
            // The encoded text is local, so it is copied into the transfer, where curl can read it
            // for as long as it sends.
            transfer.postBody.assign(encoded->begin(), encoded->end());
            contentType = "application/x-www-form-urlencoded";
        } else {
            transfer.postBody = std::move(request.body);
            contentType = request.contentType.empty() ? "application/octet-stream" : request.contentType;
        }
        // The content type did not pass through the header loop, so it needs the same check here.
        if (HasLineBreak(contentType)) {
            return "invalid content type";
        }
        // Large posts would otherwise wait up to a second for a "100 Continue" that many servers never send.
        if ((!callerSetsContentType && !AppendHeader(transfer.headerList, "Content-Type: " + contentType)) ||
            !AppendHeader(transfer.headerList, "Expect:")) {
            return "out of memory for headers";
        }
        // An empty vector's data() may be null, and null POSTFIELDS would make curl fetch the body
        // from its read callback. A pointer to an empty string sends an empty body.
        static const char kEmpty[] = "";
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size is stated because the body is raw bytes: it may contain zeros and has no
        // terminator for curl to measure by.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer.postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                         transfer.postBody.empty() ? kEmpty
                                                   : reinterpret_cast<const char*>(transfer.postBody.data()));
    }
    if (transfer.headerList != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    }
    return std::nullopt;
}

// Curl calls this for each piece of the body as it arrives, from within curl_multi_perform.
size_t HttpClient::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::vector<std::uint8_t>& body = transfer.response.body;
    const size_t bytes = size * count;
    // The stored size never exceeds the limit, so the subtraction cannot wrap, whereas adding the
    // sizes could. With a limit of 10 and 8 bytes stored, a piece of 2 fits and a piece of 3 stops
    // the transfer.
    if (bytes > transfer.maxBodyBytes - body.size()) {
        transfer.tooLarge = true;
        return 0; // anything but `bytes` stops the transfer
    }
    if (body.empty()) {
        // One allocation for an announced length, so the body is not copied as it grows.
        curl_off_t announced = -1;
        // The length is -1 when the server announced none; the vector then simply grows.
        if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced > 0) {
            body.reserve(std::min(static_cast<size_t>(announced), transfer.maxBodyBytes));
        }
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

// Stops a running request and queues a Cancelled answer for the next Poll. Returns false for an
// unknown id and also for a request already completed: its answer may still wait in mFinished and
// is delivered as usual.
bool HttpClient::Cancel(HttpRequestId id) {
    const auto it = mRunning.find(id);
    if (it == mRunning.end()) {
        return false;
    }
    // Ownership is taken before the erase, which would otherwise destroy the Transfer while curl
    // still points to it.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    mRunning.erase(it);
    Release(*transfer);
    Fail(std::move(transfer->callback), HttpError::Cancelled, "cancelled");
    return true;
}

void HttpClient::Poll() {
    if (mPolling) {
        assert(false && "HttpClient polled from inside one of its callbacks");
        Log::Error("HttpClient polled from inside one of its callbacks; ignored");
        return;
    }
    // Covers the callbacks below as well as the transfers, so a nested Poll is refused in either
    // phase.
    PollingScope scope(mPolling);
    if (mMulti != nullptr && !mRunning.empty()) {
        int running = 0;
        // Does only what is possible without waiting, so Poll does not block on the network.
        const CURLMcode code = curl_multi_perform(mMulti, &running);
        if (code != CURLM_OK) {
            Log::Error(std::string("HTTP transfers could not advance: ") + curl_multi_strerror(code));
        }
        CollectDone();
    }
    // Answers that arrive while these callbacks run (cancels, follow-up requests that fail at once)
    // wait for the next Poll, so a callback never runs inside another one.
    std::vector<Finished> finished;
    // The callbacks run from a local list, because they may call Send or Cancel, which can append
    // to mFinished and would invalidate the iteration.
    finished.swap(mFinished);
    for (Finished& entry : finished) {
        // Calling an empty std::function would throw, so a request without a callback is dropped
        // here.
        if (entry.callback) {
            entry.callback(entry.response);
        }
    }
}

// Blocks the caller, polling until nothing is pending or the time is up. On false after a time-out
// the requests are not cancelled, and later Polls carry them on.
bool HttpClient::PumpUntilIdle(double timeoutSeconds) {
    if (mPolling) {
        assert(false && "HttpClient pumped from inside one of its callbacks");
        Log::Error("HttpClient pumped from inside one of its callbacks; ignored");
        return false;
    }
    using Clock = std::chrono::steady_clock;
    // Limits the wait to between 0 seconds and one day, so the conversion cannot overflow. With 0
    // there is still one Poll before the deadline is checked.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(std::clamp(timeoutSeconds, 0.0, 86400.0)));
    for (;;) {
        Poll();
        if (PendingCount() == 0) {
            return true;
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            return false;
        }
        // When answers already wait in mFinished, the loop goes straight to the next Poll instead
        // of sleeping.
        if (mFinished.empty() && mMulti != nullptr) {
            // Rounded up, so 0.3 ms left waits 1 ms and does not spin with a wait of 0. Network
            // activity ends the wait early, and 1000 ms is the longest single one.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            curl_multi_poll(mMulti, nullptr, 0, static_cast<int>(std::clamp<long long>(left, 1, 1000)),
                            nullptr);
        }
    }
}

HttpRequestId HttpClient::DownloadImage(std::string url, ImageCallback callback) {
    return Send(
        HttpRequest::Get(std::move(url), [callback = std::move(callback)](const HttpResponse& response) {
            // Decoding runs inside Poll, on the thread that calls it. The image stays empty when
            // the request failed; the response goes along so the caller can see why.
            std::optional<RgbaImage> image;
            if (response.Ok()) {
                image = PngDecoder::Decode(response.body);
            }
            if (callback) {
                callback(std::move(image), response);
            }
        }));
}

// Queues an error answer without calling anything, which is what lets Send and Cancel be used
// inside callbacks.
void HttpClient::Fail(HttpRequest::Callback callback, HttpError error, std::string text) {
    Finished entry{std::move(callback), {}};
    entry.response.error = error;
    entry.response.errorText = std::move(text);
    mFinished.push_back(std::move(entry));
}

void HttpClient::CollectDone() {
    // Removing a handle invalidates its message, so read them all before completing any.
    std::vector<std::pair<CURL*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
        if (message->msg == CURLMSG_DONE) {
            // The result is copied out, since the message belongs to curl.
            done.emplace_back(message->easy_handle, message->data.result);
        }
    }
    for (const auto& [easy, result] : done) {
        Complete(easy, result);
    }
}

// Turns a finished transfer into an answer: takes it out of mRunning, settles its error, logs a
// change in the host's state, frees the curl objects and queues the callback.
void HttpClient::Complete(CURL* easy, CURLcode result) {
    char* privateData = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
    const auto it = mRunning.find(reinterpret_cast<Transfer*>(privateData)->id);
    assert(it != mRunning.end() && "only running transfers are in the multi handle");
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    mRunning.erase(it);

    HttpResponse& response = transfer->response;
    // An HTTP error status such as 404 is not a curl failure: the error stays None, and the host
    // counts as answering.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    // Must come before the general case: when WriteBody stops a transfer, curl reports a write
    // error, which MapError would turn into Other.
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = HttpError::TooLarge;
        response.errorText = "the answer body is longer than the limit of " +
                             std::to_string(transfer->maxBodyBytes) + " bytes";
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<std::uint8_t>().swap(response.body); // a part of a body is no answer: free it now
    } else if (result != CURLE_OK) {
        response.error = MapError(result);
        response.errorText =
            transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer : curl_easy_strerror(result);
    }
    // A server that is down is asked again every few seconds by some callers: its first failure in a row
    // is logged, and its return.
    const std::string host = HostOf(transfer->logUrl);
    if (response.error != HttpError::None) {
        // insert reports true only when the host was not in the set yet, so a second failure in a
        // row stays silent.
        if (response.error == HttpError::Cancelled || mFailingHosts.insert(host).second) {
            Log::Warning("HTTP request to " + transfer->logUrl + " failed (" +
                         std::string(HttpErrorName(response.error)) + "): " + response.errorText +
                         (response.error == HttpError::Cancelled
                              ? std::string()
                              : "; further failures reaching " + host + " are not logged until it answers"));
        }
    } else if (mFailingHosts.erase(host) != 0) {
        Log::Info("HTTP: " + host + " answers again");
    }
    Release(*transfer);
    mFinished.push_back({std::move(transfer->callback), std::move(response)});
}

// Frees the curl objects of a transfer, whether or not it was fully set up. The pointers are
// nulled, so a second call does nothing. Callback, response and body stay for the caller to use.
void HttpClient::Release(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        if (mMulti != nullptr) {
            // The handle must leave the multi handle before curl_easy_cleanup, or the multi handle
            // would keep a pointer to freed memory.
            curl_multi_remove_handle(mMulti, transfer.easy);
        }
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
}

} // namespace engine
