#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace httplib {
struct Response;
}

namespace devserver {

/// The answer shape of the game server: {"code", "isSuccessful", "message", "data"}. Answers go out with
/// HTTP status 200 whatever their code, as the game decides by the code it decodes, never by the status.
class Envelope {
public:
    /// Code 200 with `data`.
    static void Ok(httplib::Response& response, nlohmann::json data);
    /// A refusal: `code` (400 bad request, 403, 404, 409 ...) with a message for the person reading logs.
    static void Refuse(httplib::Response& response, int code, const std::string& message);
};

} // namespace devserver
