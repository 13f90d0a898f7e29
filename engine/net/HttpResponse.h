#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Why a transfer did not produce an HTTP answer. An HTTP error status (404, 500) is not one of these:
/// it arrives as a normal answer with error None.
enum class HttpError {
    None,
    Timeout,          ///< The request's time-out passed before the answer was complete.
    ConnectionFailed, ///< Nothing accepted the connection, or it broke before an answer arrived.
    ResolveFailed,    ///< The host name could not be resolved.
    TlsFailed,        ///< TLS handshake or certificate verification failed.
    Cancelled,        ///< HttpClient::Cancel stopped it.
    TooLarge,         ///< The answer body was longer than the request's maxBodyBytes.
    Other,            ///< Anything else: refused protocol or redirect, malformed address, bad request.
};

/// The outcome of one request, handed to its callback.
struct HttpResponse {
    /// The final HTTP status after redirects; 0 when no answer arrived.
    long status = 0;
    /// The answer body as received (not decoded as text).
    std::vector<std::uint8_t> body;
    /// Header lines of the final answer, name and value, in arrival order, names as the server wrote them.
    std::vector<std::pair<std::string, std::string>> headers;
    HttpError error = HttpError::None;
    /// The transport's description of the error; empty when error is None.
    std::string errorText;

    /// True when the answer arrived (no transport error) with a 2xx status.
    bool Ok() const { return error == HttpError::None && status >= 200 && status <= 299; }
    /// The body as text (bytes copied as they are; the server's encoding is kept).
    std::string Text() const { return std::string(body.begin(), body.end()); }
    /// The value of the first header of this name (compared without letter case), or nothing.
    std::optional<std::string> Header(std::string_view name) const;
};

/// A short English name of the error ("timeout", "connection failed", ...) for log lines.
std::string_view HttpErrorName(HttpError error);

} // namespace engine
