/*
 * Keeps a flat map from key to text that is filled in layers, each written over the one before:
 * the shipped file, further files, then environment variables. Numbers and booleans are stored as
 * text and interpreted only when GetInt or GetBool reads them. The environment pass touches only
 * keys already in the map, so it has to run after the files that introduce them, and again after a
 * later MergeFile if the environment is to keep the last word.
 */
#include "engine/core/DeploymentSettings.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

DeploymentSettings& DeploymentSettings::Instance() {
    static DeploymentSettings sInstance;
    return sInstance;
}

bool DeploymentSettings::LoadDefaults(const std::string& assetsRoot) {
    mValues.clear();
    bool ok = MergeFile(assetsRoot + "/settings/velmoor.json");
    MergeEnvironment();
    return ok;
}

bool DeploymentSettings::MergeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("settings: cannot read " + path);
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return MergeJsonText(buffer.str(), path);
}

bool DeploymentSettings::MergeJsonText(const std::string& text, const std::string& origin) {
    // With exceptions turned off, a syntax error comes back as a discarded value. The whole text
    // is parsed before the map is touched, so a malformed file changes nothing.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("settings: " + origin + " is not a JSON object; its values are ignored");
        return false;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            mValues[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // dump() gives the JSON spelling, 8080 as "8080" and true as "true", which are forms
            // GetInt and GetBool accept.
            mValues[key] = value.dump();
        } else if (value.is_null()) {
            // A null still makes the key known, so MergeEnvironment can supply its value.
            mValues[key] = "";
        } else {
            // Skipping a nested object or array leaves any earlier value of the key in place, and
            // the merge still succeeds.
            Log::Warning("settings: " + origin + ": value of \"" + key +
                         "\" is not a string or number; ignored");
        }
    }
    return true;
}

void DeploymentSettings::MergeEnvironment() {
    for (auto& [key, value] : mValues) {
        if (const char* env = std::getenv(EnvironmentName(key).c_str())) {
            value = env;
        }
    }
}

// For example, "server.base-url" becomes the prefix followed by SERVER_BASE_URL. The mapping is
// not reversible: "a.b" and "a-b" share one variable, which then overrides both. The unsigned char
// casts are needed because the cctype functions are undefined for negative values.
std::string DeploymentSettings::EnvironmentName(std::string_view key) {
    std::string name = "VELMOOR_";
    for (char c : key) {
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    }
    return name;
}

std::optional<std::string> DeploymentSettings::Find(std::string_view key) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string DeploymentSettings::Get(std::string_view key, std::string_view fallback) const {
    auto v = Find(key);
    return v ? *v : std::string(fallback);
}

int DeploymentSettings::GetInt(std::string_view key, int fallback) const {
    auto v = Find(key);
    if (!v) {
        return fallback;
    }
    try {
        size_t used = 0;
        int n = std::stoi(*v, &used);
        // stoi stops at the first character it cannot use, so "80x" gives 80 with `used` at 2 of 3
        // and falls back. Text without a leading number, or a number too large for int, throws and
        // falls back too.
        return used == v->size() ? n : fallback;
    } catch (...) {
        return fallback;
    }
}

bool DeploymentSettings::GetBool(std::string_view key, bool fallback) const {
    auto v = Find(key);
    if (!v) {
        return fallback;
    }
    // The match is exact and case-sensitive: "TRUE" or "yes" gives the fallback.
    if (*v == "true" || *v == "1") {
        return true;
    }
    if (*v == "false" || *v == "0") {
        return false;
    }
    return fallback;
}

// Adds the key if it is new, which also opens it to a later MergeEnvironment that may replace this
// value.
void DeploymentSettings::Set(std::string key, std::string value) {
    mValues[std::move(key)] = std::move(value);
}

} // namespace engine
