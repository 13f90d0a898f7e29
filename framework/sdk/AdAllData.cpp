/*
 * Turns the advert list's JSON text into AdUrlData entries: a wrong outer shape rejects the whole
 * list, while a bad entry costs only itself.
 */
#include "framework/sdk/AdAllData.h"

#include "framework/core/TLogger.h"

#include <nlohmann/json.hpp>

namespace Corvane::Internal {

std::optional<AdAllData> AdAllData::Parse(std::string_view pText) {
    // The last argument switches parse exceptions off, so malformed text comes back as a discarded
    // value, which the next check catches.
    const nlohmann::json json = nlohmann::json::parse(pText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        TLogger::Warning("AdAllData: the advert list is not a JSON object");
        return std::nullopt;
    }
    AdAllData list;
    auto ads = json.find("allAds");
    if (ads == json.end()) {
        return list;
    }
    if (!ads->is_array()) {
        TLogger::Warning("AdAllData: \"allAds\" of the advert list is not an array");
        return std::nullopt;
    }
    for (const nlohmann::json& entry : *ads) {
        if (std::optional<AdUrlData> data = AdUrlData::FromJson(entry)) {
            list.allAds.push_back(std::move(*data));
        }
    }
    return list;
}

} // namespace Corvane::Internal
