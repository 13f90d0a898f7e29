#pragma once

#include "framework/sdk/TMobileData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane {

/// The SDK configuration asset "CorvaneMobile.asset" in the resources root: one row per outside SDK with
/// the ids and keys it starts with. The asset is JSON, {"allSDK": [row, ...]}, a row being
/// {"platform": "TAppsflyer", "state": "Add", "displayName": ..., "version": ..., "sdkId": [3 texts],
/// "sdkKey": [3 texts], "param": [texts]}. Ids and keys are deployment values: an entry written "${key}"
/// is replaced at load by the deployment setting of that key, so the asset itself holds no secret.
/// Main thread only.
class TMobileConfig {
public:
    /// File name of the asset in the resources root.
    static constexpr std::string_view kConfigName = "CorvaneMobile.asset";

    /// The rows, in the order of the asset.
    std::vector<TMobileData> allSDK;

    /// The asset of the current engine's resources, loaded on first use and kept. Throws
    /// TLogger::Exception "TT_CorvaneMobile 配置文件找不到" when the asset is missing or unreadable (the
    /// cause is logged first); a later call tries again.
    static TMobileConfig& current();
    /// Parses the asset's text; nothing (and a reason in pError) when it is not an asset. Rows that
    /// cannot be read are logged and left out.
    static std::optional<TMobileConfig> Parse(std::string_view pText, std::string& pError);
    /// Forgets the loaded asset, so that the next current() loads it again.
    static void Unload();

    /// The first row of that platform, or nullptr.
    const TMobileData* GetSDKData(TMobilePlatform pPlatform) const;
    /// The id in use of the platform's row (the last row of that platform wins). Throws
    /// TLogger::Exception when the asset has no such row.
    std::string GetAppId(TMobilePlatform pPlatform) const;
    /// The key in use of the platform's row, as GetAppId.
    std::string GetAppKey(TMobilePlatform pPlatform) const;
    /// Whether some row of that platform is enabled (state Add).
    bool HasAddSDK(TMobilePlatform pPlatform) const;

private:
    const TMobileData& Lookup(TMobilePlatform pPlatform) const;

    static inline std::unique_ptr<TMobileConfig> sInstance;
    /// Platform to its row, built with the rows.
    std::map<TMobilePlatform, TMobileData> mSDKDic;
};

} // namespace Corvane
