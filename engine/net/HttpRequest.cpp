/*
 * Builds ready-made requests for the common cases. Address and callback are moved in, while
 * time-out, body limit and extra headers stay at their defaults, so a caller can still change them
 * before handing the request to HttpClient::Send.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest HttpRequest::Get(std::string url, Callback callback) {
    HttpRequest request;
    request.url = std::move(url);
    request.callback = std::move(callback);
    return request;
}

HttpRequest HttpRequest::PostJson(std::string url, std::string_view json, Callback callback) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.SetBody(json, "application/json");
    request.callback = std::move(callback);
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, std::vector<HttpFormField> fields, Callback callback) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.form = std::move(fields);
    request.callback = std::move(callback);
    return request;
}

void HttpRequest::SetBody(std::string_view text, std::string type) {
    // Replaces any earlier body. The bytes are copied, so the text need not outlive the call.
    body.assign(text.begin(), text.end());
    contentType = std::move(type);
}

} // namespace engine
