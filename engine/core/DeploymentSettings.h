#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Deployment settings: server addresses, ids, keys and secrets. Read from the shipped file
/// "settings/velmoor.json" in the assets root, then a file named on the command line, then environment
/// variables VELMOOR_<KEY> (key upper-cased, dots and dashes as underscores); later sources win. Values are
/// strings; numbers and booleans in the files are kept as their text.
class DeploymentSettings {
public:
    /// The process-wide settings.
    static DeploymentSettings& Instance();

    /// Replaces every value with the shipped file's (assetsRoot/settings/velmoor.json) and the environment's.
    /// Returns false (and logs) when the shipped file is missing or malformed.
    bool LoadDefaults(const std::string& assetsRoot);
    /// Merges a JSON object file over the current values. Returns false (and logs) on a missing or
    /// malformed file; nothing already loaded is lost then.
    bool MergeFile(const std::string& path);
    /// Merges the VELMOOR_* environment variables for every known key over the current values.
    void MergeEnvironment();

    /// The value, or nothing when the key is unknown.
    std::optional<std::string> Find(std::string_view key) const;
    /// The value, or `fallback` when the key is unknown.
    std::string Get(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    /// Sets one value (tests and the command line).
    void Set(std::string key, std::string value);
    void Clear() { mValues.clear(); }

    /// Name of the environment variable that overrides `key`.
    static std::string EnvironmentName(std::string_view key);

private:
    bool MergeJsonText(const std::string& text, const std::string& origin);

    std::map<std::string, std::string, std::less<>> mValues;
};

} // namespace engine
