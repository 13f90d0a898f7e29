#pragma once

#include <string>

namespace Corvane {

/// The framework's well-known paths, on the current engine: the shipped read-only assets directory is
/// the engine's resources root, the persistent data directory the engine's data directory. Main thread
/// only.
class GamePath {
public:
    /// The framework's setting file: assets directory + "/setting.json".
    static std::string settingFilePath();
    /// Raw shipped files: assets directory + "/res".
    static std::string rawAssetsPath();
    /// Cache of downloaded asset bundles: "AssetBundles/cache/android" (relative to the working directory)
    /// in the editor, otherwise data directory + "/cache/android".
    static std::string cacheAssetPath();
};

} // namespace Corvane
