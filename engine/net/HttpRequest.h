#pragma once

#include "engine/net/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

/// One field of a url-encoded form.
struct HttpFormField {
    std::string name;
    std::string value;
};

/// Everything HttpClient::Send needs to make one request. A POST carries either `body` (sent as is with
/// `contentType`) or `form` (url-encoded, sent as application/x-www-form-urlencoded), never both; a GET
/// carries neither.
struct HttpRequest {
    /// Gets the outcome; the response is the callback's to keep, so it may move the body out instead of
    /// copying it.
    using Callback = std::function<void(HttpResponse&)>;

    /// The time-out of a request that names none: no transfer may hold on for the life of the process.
    static constexpr double kDefaultTimeoutSeconds = 30.0;
    /// The body limit of a request that names none; answers are held in memory whole.
    static constexpr std::size_t kDefaultMaxBodyBytes = 16u * 1024u * 1024u;

    HttpMethod method = HttpMethod::Get;
    /// Absolute http:// or https:// address; other schemes are refused.
    std::string url;
    /// Extra request headers, name and value. Names and values containing CR or LF fail the request.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Raw POST body.
    std::vector<std::uint8_t> body;
    /// Content type of `body`; application/octet-stream when empty.
    std::string contentType;
    /// Form fields of a form POST, in the order they are sent.
    std::vector<HttpFormField> form;
    /// Seconds allowed for the whole transfer, connection included; 0 or less (or not a number) takes
    /// kDefaultTimeoutSeconds.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    /// Most bytes of answer body accepted; a longer answer fails with HttpError::TooLarge and no body.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    /// Called once on the thread that polls the client with the outcome; may be empty.
    Callback callback;

    /// A GET of `url`.
    static HttpRequest Get(std::string url, Callback callback = {});
    /// A POST of `json` with the content type application/json.
    static HttpRequest PostJson(std::string url, std::string_view json, Callback callback = {});
    /// A POST of url-encoded form fields.
    static HttpRequest PostForm(std::string url, std::vector<HttpFormField> fields, Callback callback = {});

    /// Sets the raw body to these bytes of text and its content type.
    void SetBody(std::string_view text, std::string type);
};

} // namespace engine
