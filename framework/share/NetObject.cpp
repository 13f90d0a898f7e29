/*
 * Builds and drops the attempt object that a queued request sends; neither step touches the retry
 * counters.
 */
#include "framework/share/NetObject.h"

namespace Corvane::Share {

void NetObject::CreateRequest() {
    auto fresh = std::make_shared<Request>();
    engine::HttpRequest& message = fresh->message;
    message.url = url;
    // A raw body wins over a form when both are set.
    if (formJsonData) {
        message.method = engine::HttpMethod::Post;
        message.SetBody(*formJsonData, "application/json");
    } else if (formData) {
        message.method = engine::HttpMethod::Post;
        message.form = *formData;
    }
    request = std::move(fresh);
}

void NetObject::DisposeRequest() {
    request.reset();
}

} // namespace Corvane::Share
