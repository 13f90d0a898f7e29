#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The envelope of every game-server answer. Members are matched by name without regard to letter case;
/// members the text lacks keep their defaults, members the record does not declare are ignored. Callers
/// act only on code 200.
template <class T = void> struct HttpResponseData;

template <> struct HttpResponseData<void> {
    /// Result code; 200 means success.
    int code = 0;
    /// The server's own success flag (read by no caller).
    bool isSuccessful = false;
    /// The server's message text (read by no caller).
    std::string message;
};

/// The envelope with its request-specific payload `data` (absent when the answer has none).
template <class T> struct HttpResponseData : HttpResponseData<void> { std::optional<T> data; };

/// Reading the server's JSON the envelope's way; shared by the payload readers.
class ServerJson {
public:
    /// The member of `object` whose name equals `name` without regard to letter case (an exact match
    /// wins), or nullptr when there is none or `object` is not an object.
    static const nlohmann::json* Member(const nlohmann::json& object, std::string_view name);

    /// Reads member `name` into `out` when present and not null; a member of another type throws
    /// std::invalid_argument naming it. Numbers and booleans read as text are written in JSON notation;
    /// text is not taken for a number; a number outside the field's range throws too.
    static void Read(const nlohmann::json& object, std::string_view name, std::string& out);
    static void Read(const nlohmann::json& object, std::string_view name, int& out);
    static void Read(const nlohmann::json& object, std::string_view name, int64_t& out);
    static void Read(const nlohmann::json& object, std::string_view name, bool& out);
};

/// Decodes an answer into the envelope of payload type T, whose `FromJson(const nlohmann::json&, T&)`
/// reads one payload (throwing std::invalid_argument on a malformed one). Nothing, and `error` filled,
/// when the text is not a JSON object of this shape.
template <class T>
std::optional<HttpResponseData<T>> DecodeResponse(std::string_view text, std::string& error);
