/*
 * Fills the payload records from parsed JSON, with one FromJson overload for each type. A record
 * reader first insists on an object and then reads its members through ServerJson; lists go
 * through ReadArray, which calls FromJson again for each element, so notices and their
 * placeholders are read by the same recursion. The first malformed value throws and ends the whole
 * read, leaving the target partly filled.
 */
#include "game/net/ServerPayloads.h"

#include "game/net/HttpResponseData.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// Needed because ServerJson::Member finds nothing in a non-object: a payload such as "abc" would
// otherwise be read as a record of defaults without any error.
void RequireObject(const nlohmann::json& json, const char* what) {
    if (!json.is_object()) {
        throw std::invalid_argument(std::string(what) + " is not a JSON object");
    }
}

template <class T> void ReadArray(const nlohmann::json& json, const char* what, std::vector<T>& out) {
    // Clearing comes before the null test, so null gives an empty list even if `out` held
    // elements.
    out.clear();
    if (json.is_null()) {
        return;
    }
    if (!json.is_array()) {
        throw std::invalid_argument(std::string(what) + " is not a JSON array");
    }
    out.reserve(json.size());
    for (const nlohmann::json& item : json) {
        // The element is added with its defaults first and then filled by the overload for T. One
        // bad element fails the whole list.
        FromJson(item, out.emplace_back());
    }
}

template <class T>
void ReadArrayMember(const nlohmann::json& json, std::string_view name, std::vector<T>& out) {
    // A missing member leaves `out` untouched, while a null one empties it. The name is copied
    // into a string because a string_view need not end in a null character.
    if (const nlohmann::json* member = ServerJson::Member(json, name)) {
        ReadArray(*member, std::string(name).c_str(), out);
    }
}

} // namespace

void FromJson(const nlohmann::json& json, InitLoginCallBack& out) {
    RequireObject(json, "the login data");
    ServerJson::Read(json, "accountId", out.accountId);
}

void FromJson(const nlohmann::json& json, ActivityData& out) {
    RequireObject(json, "an activity");
    ServerJson::Read(json, "activityId", out.activityId);
    ServerJson::Read(json, "name", out.name);
    // The times need the 64-bit reader: milliseconds since 1970 are now above 1,700,000,000,000,
    // far beyond the range of int.
    ServerJson::Read(json, "beginTime", out.beginTime);
    ServerJson::Read(json, "endTime", out.endTime);
    ServerJson::Read(json, "currentTime", out.currentTime);
    ServerJson::Read(json, "url", out.url);
    ServerJson::Read(json, "urlTarget", out.urlTarget);
    ServerJson::Read(json, "targetValue", out.targetValue);
    ServerJson::Read(json, "targetRepeatTimes", out.targetRepeatTimes);
    ServerJson::Read(json, "lotteries", out.lotteries);
    ServerJson::Read(json, "isCompleted", out.isCompleted);
    ServerJson::Read(json, "tips", out.tips);
}

void FromJson(const nlohmann::json& json, LotteryCallBack& out) {
    RequireObject(json, "the lottery data");
    ServerJson::Read(json, "number", out.number);
    ServerJson::Read(json, "tips", out.tips);
}

void FromJson(const nlohmann::json& json, Placeholders& out) {
    RequireObject(json, "a placeholder");
    ServerJson::Read(json, "name", out.name);
    ServerJson::Read(json, "type", out.type);
    ServerJson::Read(json, "value", out.value);
}

void FromJson(const nlohmann::json& json, Marquees& out) {
    RequireObject(json, "a notice");
    ServerJson::Read(json, "content", out.content);
    ReadArrayMember(json, "placeholders", out.placeholders);
}

void FromJson(const nlohmann::json& json, MarqueeCallBack& out) {
    RequireObject(json, "the notice data");
    ReadArrayMember(json, "marquees", out.marquees);
}

void FromJson(const nlohmann::json& json, WebViewAssets& out) {
    RequireObject(json, "an asset entry");
    ServerJson::Read(json, "code", out.code);
    ServerJson::Read(json, "value", out.value);
}

// A null value gives an empty list here instead of an exception. DecodeResponse never passes null
// on, so that case concerns direct callers only.
void FromJson(const nlohmann::json& json, std::vector<ActivityData>& out) {
    ReadArray(json, "the activity list", out);
}

void FromJson(const nlohmann::json& json, std::vector<WebViewAssets>& out) {
    ReadArray(json, "the asset list", out);
}
