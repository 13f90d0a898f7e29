/*
 * Builds one advert from a JSON object and derives its cache file names. FromJson reads the four
 * texts, then admits the entry only if the id and the icon's last path segment pass
 * IsPlainFileName, since both become names of cached files.
 */
#include "framework/sdk/AdUrlData.h"

#include "framework/core/TLogger.h"

#include <nlohmann/json.hpp>

namespace Corvane::Internal {

namespace {

std::string TextField(const nlohmann::json& pJson, const char* pKey) {
    auto it = pJson.find(pKey);
    if (it == pJson.end() || !it->is_string()) {
        return {};
    }
    return it->get<std::string>();
}

} // namespace

std::optional<AdUrlData> AdUrlData::FromJson(const nlohmann::json& pJson) {
    if (!pJson.is_object()) {
        TLogger::Warning("AdAllData: an advert entry is not an object; dropped");
        return std::nullopt;
    }
    AdUrlData data;
    data.id = TextField(pJson, "id");
    data.url = TextField(pJson, "url");
    data.icon = TextField(pJson, "icon");
    data.target = TextField(pJson, "target");
    // A missing id reads as "" and is dropped here, as a missing icon is below; an empty url or
    // target does not drop the entry.
    if (!IsPlainFileName(data.id)) {
        TLogger::Warning("AdAllData: advert id \"" + data.id + "\" is not a plain file name; dropped");
        return std::nullopt;
    }
    if (!IsPlainFileName(data.IconFileName())) {
        TLogger::Warning("AdAllData: the icon \"" + data.icon + "\" of advert \"" + data.id +
                         "\" has no plain file name; dropped");
        return std::nullopt;
    }
    return data;
}

std::string AdUrlData::VideoFileName() const {
    return id + std::string(kVideoSuffix);
}

std::string AdUrlData::IconFileName() const {
    return LastPathSegment(icon);
}

std::string AdUrlData::LastPathSegment(std::string_view pUrl) {
    // The query and fragment go first, so a slash inside them is not taken for a path separator:
    // "pic/a.png?p=x/y" gives "a.png", not "y". An address ending in "/" gives "".
    pUrl = pUrl.substr(0, pUrl.find_first_of("?#"));
    const std::size_t slash = pUrl.rfind('/');
    return std::string(slash == std::string_view::npos ? pUrl : pUrl.substr(slash + 1));
}

bool AdUrlData::IsPlainFileName(std::string_view pName) {
    // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
    // view would end before it.
    return !pName.empty() && pName != "." && pName != ".." &&
           pName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace Corvane::Internal
