#include "tools/devserver/Envelope.h"

#include <httplib.h>

namespace devserver {

void Envelope::Ok(httplib::Response& response, nlohmann::json data) {
    const nlohmann::json body = {
        {"code", 200}, {"isSuccessful", true}, {"message", "ok"}, {"data", std::move(data)}};
    response.status = 200;
    // Replacing invalid UTF-8 keeps a stored text from turning every later answer into an exception.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

void Envelope::Refuse(httplib::Response& response, int code, const std::string& message) {
    const nlohmann::json body = {
        {"code", code}, {"isSuccessful", false}, {"message", message}, {"data", nullptr}};
    response.status = 200;
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

} // namespace devserver
