#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devserver {

/// The JSON object a POST carries, read field by field. A request that is not one is refused in the
/// envelope: 415 when it is not sent as "application/json" (which also keeps other sites' forms from
/// posting here), 400 when its body is not a JSON object.
class JsonBody {
public:
    /// The body's object, or nothing after the refusal has been written to `response`.
    static std::optional<JsonBody> Parse(const httplib::Request& request, httplib::Response& response);

    /// The string member `key`; nothing when it is missing or not a string. The first problem found is
    /// kept for Problem().
    std::optional<std::string> Text(const char* key);
    /// A string member that must not be empty.
    std::optional<std::string> RequiredText(const char* key);
    /// An integer member in [low, high].
    std::optional<long long> Integer(const char* key, long long low, long long high);
    /// A number member (integer or not) in [low, high].
    std::optional<double> Number(const char* key, double low, double high);
    std::optional<bool> Boolean(const char* key);
    /// Whether the object has the member (of any type).
    bool Has(const char* key) const { return mObject.contains(key); }

    /// What was wrong with the fields read so far ("" when nothing was).
    const std::string& Problem() const { return mProblem; }

private:
    explicit JsonBody(nlohmann::json object) : mObject(std::move(object)) {}
    void Note(std::string problem);

    nlohmann::json mObject;
    std::string mProblem;
};

} // namespace devserver
