#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {

/// The outside SDKs a row of the SDK configuration describes.
enum class TMobilePlatform : int32_t {
    TPluginBase = 1,
    TBugly = 2,
    TAppsflyer = 3,
    TFireBase = 4,
    TOneSignal = 5,
    TMopub = 6,
    TAdTiming = 7,
    TMaxSdk = 8,
    TIronSource = 9,
};

/// Whether a row is in use; only Add marks it enabled.
enum class TMobileState : int32_t {
    None = 1,
    Editor = 2,
    Add = 3,
};

/// One SDK row of the SDK configuration asset: the ids and keys one outside SDK starts with.
class TMobileData {
public:
    static constexpr std::size_t kIdCount = 3;
    static constexpr std::size_t kParamCount = 20;

    TMobilePlatform platform = TMobilePlatform::TPluginBase;
    TMobileState state = TMobileState::None;
    /// Ids per build flavour; the second entry is the one in use.
    std::vector<std::string> sdkId = std::vector<std::string>(kIdCount);
    /// Keys per build flavour; the second entry is the one in use.
    std::vector<std::string> sdkKey = std::vector<std::string>(kIdCount);
    /// Descriptive only.
    std::string displayName;
    std::string version;
    /// Extra per-network parameters; kept with the row, not read at run time.
    std::vector<std::string> param = std::vector<std::string>(kParamCount);

    /// The id in use (entry 1 of sdkId), "" when the row has none.
    std::string GetAppId() const;
    /// The key in use (entry 1 of sdkKey), "" when the row has none.
    std::string GetAppKey() const;
};

} // namespace Corvane
