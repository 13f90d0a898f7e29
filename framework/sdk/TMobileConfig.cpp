/*
 * Loads the SDK configuration asset, checks it row by row and answers lookups by platform.
 * current() fetches the text from the engine's resources, Parse builds the object through ReadRow,
 * and the result stays in sInstance until Unload. Accepted rows are stored twice: allSDK keeps
 * them in asset order, duplicates included, while mSDKDic keeps one row per platform. GetSDKData
 * and HasAddSDK scan the list, GetAppId and GetAppKey go through the map, so the two pairs can
 * answer from different rows when a platform is listed twice.
 */
#include "framework/sdk/TMobileConfig.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "framework/core/TLogger.h"

#include <nlohmann/json.hpp>

namespace Corvane {

namespace {

// Thrown both for a missing asset and for an unreadable one; the error logged just before tells
// them apart.
constexpr std::string_view kMissingMessage = "CorvaneMobile 配置文件找不到";

struct NamedPlatform {
    std::string_view name;
    TMobilePlatform value;
};
// Names are compared exactly, case included. A platform without an entry here cannot be read from
// the asset, so a new enumerator needs its line in this table.
constexpr NamedPlatform kPlatforms[] = {
    {"TPluginBase", TMobilePlatform::TPluginBase}, {"TBugly", TMobilePlatform::TBugly},
    {"TAppsflyer", TMobilePlatform::TAppsflyer},   {"TFireBase", TMobilePlatform::TFireBase},
    {"TOneSignal", TMobilePlatform::TOneSignal},   {"TMopub", TMobilePlatform::TMopub},
    {"TAdTiming", TMobilePlatform::TAdTiming},     {"TMaxSdk", TMobilePlatform::TMaxSdk},
    {"TIronSource", TMobilePlatform::TIronSource},
};

struct NamedState {
    std::string_view name;
    TMobileState value;
};
constexpr NamedState kStates[] = {
    {"None", TMobileState::None}, {"Editor", TMobileState::Editor}, {"Add", TMobileState::Add}};

// A value outside the table comes out as its number, so the error text still identifies it.
std::string PlatformName(TMobilePlatform platform) {
    for (const auto& entry : kPlatforms) {
        if (entry.value == platform) {
            return std::string(entry.name);
        }
    }
    return std::to_string(static_cast<int>(platform));
}

/// An entry "${key}" names a deployment setting; anything else is taken as written.
std::string ResolveEntry(const std::string& text, int row) {
    if (text.size() < 3 || !text.starts_with("${") || !text.ends_with("}")) {
        return text;
    }
    // For "${abc}", 6 characters long, this takes 3 characters from position 2, which is "abc".
    // The length test above keeps the subtraction from wrapping around.
    const std::string key = text.substr(2, text.size() - 3);
    std::optional<std::string> value = engine::DeploymentSettings::Instance().Find(key);
    if (!value) {
        TLogger::Error("CorvaneMobile: row " + std::to_string(row) + " refers to the deployment setting \"" +
                       key + "\", which is not set");
        // An unset setting leaves this one entry empty and the row stays in use; the entries after
        // it keep their positions.
        return {};
    }
    return *value;
}

/// Reads an optional text member into `out`. False when it is there but not text.
bool ReadText(const nlohmann::json& row, const char* field, std::string& out) {
    // A missing member is no error: `out` keeps the value it came with.
    auto it = row.find(field);
    if (it == row.end()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

/// Reads a list of texts into `out`, which keeps at least its initial size. False when it is not one.
bool ReadTexts(const nlohmann::json& row, const char* field, int rowIndex, std::vector<std::string>& out) {
    auto it = row.find(field);
    if (it == row.end()) {
        return true;
    }
    if (!it->is_array()) {
        return false;
    }
    // Entries overwrite the preset slots first and are appended after that. With 3 slots, a list
    // of two texts leaves the third "", and a list of five grows the vector to 5. A false return
    // can leave `out` partly filled, which does no harm because ReadRow then drops the whole row.
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& entry = (*it)[i];
        if (!entry.is_string()) {
            return false;
        }
        std::string value = ResolveEntry(entry.get<std::string>(), rowIndex);
        if (i < out.size()) {
            out[i] = std::move(value);
        } else {
            out.push_back(std::move(value));
        }
    }
    return true;
}

// Checks one row and stops at the first problem. `error` is worded to follow "row N " in the
// message that Parse logs.
std::optional<TMobileData> ReadRow(const nlohmann::json& row, int rowIndex, std::string& error) {
    if (!row.is_object()) {
        error = "is not an object";
        return std::nullopt;
    }
    TMobileData data;
    auto platform = row.find("platform");
    if (platform == row.end() || !platform->is_string()) {
        error = "has no \"platform\" name";
        return std::nullopt;
    }
    bool known = false;
    for (const auto& entry : kPlatforms) {
        if (entry.name == platform->get<std::string>()) {
            data.platform = entry.value;
            known = true;
        }
    }
    if (!known) {
        error = "names the unknown platform \"" + platform->get<std::string>() + "\"";
        return std::nullopt;
    }
    // Without a "state" the row keeps the default None and so does not count as enabled. A state
    // that is present but is not text, or is not in kStates, rejects the row.
    if (auto state = row.find("state"); state != row.end()) {
        known = false;
        for (const auto& entry : kStates) {
            if (state->is_string() && entry.name == state->get<std::string>()) {
                data.state = entry.value;
                known = true;
            }
        }
        if (!known) {
            error = "has an unknown \"state\"";
            return std::nullopt;
        }
    }
    if (!ReadText(row, "displayName", data.displayName) || !ReadText(row, "version", data.version)) {
        error = "has a display name or version that is not text";
        return std::nullopt;
    }
    if (!ReadTexts(row, "sdkId", rowIndex, data.sdkId) || !ReadTexts(row, "sdkKey", rowIndex, data.sdkKey) ||
        !ReadTexts(row, "param", rowIndex, data.param)) {
        error = "has an id, key or parameter list that is not a list of texts";
        return std::nullopt;
    }
    return data;
}

} // namespace

TMobileConfig& TMobileConfig::current() {
    // Once loaded, the same object is returned without touching the engine, so it stays available
    // even when no engine is current.
    if (sInstance) {
        return *sInstance;
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    std::optional<std::string> text;
    if (engine != nullptr) {
        text = engine->GetResources().LoadText(kConfigName);
    }
    // Also taken when no engine runs, since `text` is then never filled.
    if (!text) {
        TLogger::Error("CorvaneMobile: the asset " + std::string(kConfigName) + " is not in the resources");
        // ToEx throws, and the dereference of `text` below relies on that.
        TLogger::ToEx(kMissingMessage);
    }
    std::string error;
    std::optional<TMobileConfig> config = Parse(*text, error);
    if (!config) {
        TLogger::Error("CorvaneMobile: the asset " + std::string(kConfigName) + " is unreadable: " + error);
        TLogger::ToEx(kMissingMessage);
    }
    // Set only after a successful parse. A failed load leaves sInstance null, which is what lets
    // the next call try again.
    sInstance = std::make_unique<TMobileConfig>(std::move(*config));
    return *sInstance;
}

std::optional<TMobileConfig> TMobileConfig::Parse(std::string_view pText, std::string& pError) {
    nlohmann::json doc = nlohmann::json::parse(pText, nullptr, false);
    if (doc.is_discarded()) {
        pError = "not valid JSON";
        return std::nullopt;
    }
    // For a document that is not an object, `rows` is only a placeholder; the condition below
    // tests is_object() first, so it is not dereferenced.
    auto rows = doc.is_object() ? doc.find("allSDK") : doc.end();
    if (!doc.is_object() || rows == doc.end() || !rows->is_array()) {
        pError = "no \"allSDK\" list";
        return std::nullopt;
    }
    TMobileConfig config;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        // A bad row costs only itself. A list in which no row is readable still gives a valid,
        // empty configuration, and the failure then shows up in Lookup.
        std::string rowError;
        std::optional<TMobileData> row = ReadRow((*rows)[i], static_cast<int>(i), rowError);
        if (!row) {
            TLogger::Error("CorvaneMobile: row " + std::to_string(i) + " " + rowError + "; left out");
            continue;
        }
        // The copy into the map has to come before the move into the list, which empties the row.
        // With rows A and B for one platform, the map ends up holding B, while GetSDKData returns
        // A.
        config.mSDKDic.insert_or_assign(row->platform, *row);
        config.allSDK.push_back(std::move(*row));
    }
    return config;
}

void TMobileConfig::Unload() {
    // References from current() and pointers from GetSDKData dangle after this; ids and keys
    // already fetched are copies and remain valid.
    sInstance.reset();
}

const TMobileData* TMobileConfig::GetSDKData(TMobilePlatform pPlatform) const {
    for (const TMobileData& row : allSDK) {
        if (row.platform == pPlatform) {
            return &row;
        }
    }
    return nullptr;
}

const TMobileData& TMobileConfig::Lookup(TMobilePlatform pPlatform) const {
    auto it = mSDKDic.find(pPlatform);
    if (it == mSDKDic.end()) {
        // Throws, so the end iterator is not dereferenced below.
        TLogger::ToEx("CorvaneMobile has no row for the platform " + PlatformName(pPlatform));
    }
    return it->second;
}

std::string TMobileConfig::GetAppId(TMobilePlatform pPlatform) const {
    return Lookup(pPlatform).GetAppId();
}

std::string TMobileConfig::GetAppKey(TMobilePlatform pPlatform) const {
    return Lookup(pPlatform).GetAppKey();
}

bool TMobileConfig::HasAddSDK(TMobilePlatform pPlatform) const {
    // Looks past rows that are not enabled: None followed by Add for the same platform gives true.
    for (const TMobileData& row : allSDK) {
        if (row.platform == pPlatform && row.state == TMobileState::Add) {
            return true;
        }
    }
    return false;
}

} // namespace Corvane
