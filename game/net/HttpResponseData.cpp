/*
 * Turns the text of a server answer into a typed envelope with an optional payload. DecodeResponse
 * parses the text, has ReadEnvelope fill the common fields and leaves the payload to the FromJson
 * overload for its type. The ServerJson readers all find their member through Member, and the
 * integer ones check it with WholeNumber. Malformed values are reported by exceptions inside;
 * DecodeResponse turns these into an error text, so its callers need only test the optional.
 */
#include "game/net/HttpResponseData.h"

#include "game/net/ServerPayloads.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char can
        // hold for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void WrongType(std::string_view name, const char* expected) {
    throw std::invalid_argument("member \"" + std::string(name) + "\" is not " + expected);
}

/// The member's whole number, checked against [low, high].
int64_t WholeNumber(const nlohmann::json& value, std::string_view name, int64_t low, int64_t high) {
    int64_t number = 0;
    if (value.is_number_integer()) {
        // Checked before the conversion, because 9223372036854775808 would wrap to a negative
        // number and then pass the range test below.
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            WrongType(name, "a number in range");
        }
        number = value.get<int64_t>();
    } else if (value.is_number_float()) {
        // A float is accepted if its value is whole: 5.0 and 1e3 pass, 5.5 throws. The bound of
        // 9.2e18 lies just inside the 64-bit limit of about 9.22e18, beyond which the cast would
        // be undefined.
        const double real = value.get<double>();
        if (!std::isfinite(real) || real != std::trunc(real) || real < -9.2e18 || real > 9.2e18) {
            WrongType(name, "a whole number");
        }
        number = static_cast<int64_t>(real);
    } else {
        WrongType(name, "a number");
    }
    // Makes the int reader refuse 2147483648 instead of cutting it down to 32 bits.
    if (number < low || number > high) {
        WrongType(name, "a number in range");
    }
    return number;
}

} // namespace

const nlohmann::json* ServerJson::Member(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto exact = object.find(std::string(name));
    if (exact != object.end()) {
        return &*exact;
    }
    // Objects are kept sorted by key, so if only "DATA" and "Data" exist, "DATA" is found first,
    // capitals sorting before small letters. The returned pointer refers into `object` and is
    // valid only as long as that lives unchanged.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (SameLetters(it.key(), name)) {
            return &it.value();
        }
    }
    return nullptr;
}

void ServerJson::Read(const nlohmann::json& object, std::string_view name, std::string& out) {
    const nlohmann::json* value = Member(object, name);
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (value->is_string()) {
        out = value->get<std::string>();
    } else if (value->is_number() || value->is_boolean()) {
        // Lets an id sent as a number still be read as text: 12345 becomes "12345", and true
        // becomes "true".
        out = value->dump();
    } else {
        WrongType(name, "text");
    }
}

void ServerJson::Read(const nlohmann::json& object, std::string_view name, int& out) {
    const nlohmann::json* value = Member(object, name);
    if (value != nullptr && !value->is_null()) {
        out = static_cast<int>(
            WholeNumber(*value, name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
}

void ServerJson::Read(const nlohmann::json& object, std::string_view name, int64_t& out) {
    const nlohmann::json* value = Member(object, name);
    if (value != nullptr && !value->is_null()) {
        out = WholeNumber(*value, name, std::numeric_limits<int64_t>::min(),
                          std::numeric_limits<int64_t>::max());
    }
}

void ServerJson::Read(const nlohmann::json& object, std::string_view name, bool& out) {
    const nlohmann::json* value = Member(object, name);
    if (value == nullptr || value->is_null()) {
        return;
    }
    // Stricter than the text reader: neither 1 nor "true" is taken for a boolean.
    if (!value->is_boolean()) {
        WrongType(name, "true or false");
    }
    out = value->get<bool>();
}

namespace {

void ReadEnvelope(const nlohmann::json& object, HttpResponseData<void>& out) {
    // Without this test a valid but wrong text such as [] would pass as an envelope of defaults,
    // since Member finds nothing in a non-object.
    if (!object.is_object()) {
        throw std::invalid_argument("the answer is not a JSON object");
    }
    ServerJson::Read(object, "code", out.code);
    ServerJson::Read(object, "isSuccessful", out.isSuccessful);
    ServerJson::Read(object, "message", out.message);
}

} // namespace

template <class T>
std::optional<HttpResponseData<T>> DecodeResponse(std::string_view text, std::string& error) {
    // The false argument makes the parser return a discarded value on bad text instead of
    // throwing.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "the answer is not JSON";
        return std::nullopt;
    }
    try {
        HttpResponseData<T> answer;
        ReadEnvelope(json, answer);
        // An absent or null "data" leaves the optional empty, whereas "data": {} gives a present
        // payload with default fields. Callers can tell the two apart.
        if (const nlohmann::json* data = ServerJson::Member(json, "data");
            data != nullptr && !data->is_null()) {
            // The payload is built in place and then filled. If its reader throws, the whole
            // answer is dropped, including the envelope already read.
            FromJson(*data, answer.data.emplace());
        }
        return answer;
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

// The template's body is visible only in this source file, so each payload type decoded elsewhere
// needs its own instantiation here; otherwise the program does not link.
template std::optional<HttpResponseData<InitLoginCallBack>> DecodeResponse(std::string_view, std::string&);
template std::optional<HttpResponseData<std::vector<ActivityData>>> DecodeResponse(std::string_view,
                                                                                   std::string&);
template std::optional<HttpResponseData<LotteryCallBack>> DecodeResponse(std::string_view, std::string&);
template std::optional<HttpResponseData<MarqueeCallBack>> DecodeResponse(std::string_view, std::string&);
