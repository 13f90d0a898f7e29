/*
 * Turns a POST body into a JSON object and reads typed, range-checked fields from it. Parse is the
 * only way to get an instance, so the readers can rely on holding an object. A reader returns
 * nothing on a bad field and leaves a message through Note, which lets a caller read all its
 * fields first and then answer once with Problem().
 */
#include "tools/devserver/JsonBody.h"

#include "tools/devserver/Envelope.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace devserver {
namespace {

// The media type of a Content-Type header, lower-cased and without its parameters ("; charset=...").
std::string MediaType(const std::string& header) {
    // Without a semicolon, find gives npos and substr keeps the whole header. "Application/JSON;
    // charset=utf-8" ends up as "application/json".
    std::string type = header.substr(0, header.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

// %g keeps six significant digits, so a bound of 2147483647 appears in a message as "2.14748e+09".
std::string Shortest(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

} // namespace

std::optional<JsonBody> JsonBody::Parse(const httplib::Request& request, httplib::Response& response) {
    if (MediaType(request.get_header_value("Content-Type")) != "application/json") {
        Envelope::Refuse(response, 415, "the body must be sent as application/json");
        return std::nullopt;
    }
    // The false turns exceptions off: malformed text yields a discarded value, tested next,
    // instead of a throw.
    nlohmann::json object = nlohmann::json::parse(request.body, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        Envelope::Refuse(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return JsonBody(std::move(object));
}

void JsonBody::Note(std::string problem) {
    // Later problems are dropped, so the message names the first bad field in reading order.
    if (mProblem.empty()) {
        mProblem = std::move(problem);
    }
}

std::optional<std::string> JsonBody::Text(const char* key) {
    const auto it = mObject.find(key);
    if (it == mObject.end() || !it->is_string()) {
        Note(std::string("\"") + key + "\" must be a string");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<std::string> JsonBody::RequiredText(const char* key) {
    std::optional<std::string> text = Text(key);
    // If Text already failed, its message stands and the empty optional is passed on.
    if (text && text->empty()) {
        Note(std::string("\"") + key + "\" must not be empty");
        return std::nullopt;
    }
    return text;
}

std::optional<long long> JsonBody::Integer(const char* key, long long low, long long high) {
    const auto it = mObject.find(key);
    // Non-negative numbers are stored unsigned, and one above the signed range would turn negative
    // when read as long long, so it is compared unsigned first. A value written as 5.0 is not an
    // integer and is refused.
    if (it == mObject.end() || !it->is_number_integer() ||
        (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(high)) ||
        it->get<long long>() < low || it->get<long long>() > high) {
        Note(std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
             std::to_string(high));
        return std::nullopt;
    }
    return it->get<long long>();
}

std::optional<double> JsonBody::Number(const char* key, double low, double high) {
    const auto it = mObject.find(key);
    // The finite test is needed because NaN compares false with both bounds and would pass them.
    if (it == mObject.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
        it->get<double>() < low || it->get<double>() > high) {
        Note(std::string("\"") + key + "\" must be a number from " + Shortest(low) + " to " + Shortest(high));
        return std::nullopt;
    }
    return it->get<double>();
}

std::optional<bool> JsonBody::Boolean(const char* key) {
    const auto it = mObject.find(key);
    if (it == mObject.end() || !it->is_boolean()) {
        Note(std::string("\"") + key + "\" must be true or false");
        return std::nullopt;
    }
    return it->get<bool>();
}

} // namespace devserver
