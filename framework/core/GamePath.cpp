/*
 * Joins each path afresh from the engine current at the call and never checks that it exists on
 * disk.
 */
#include "framework/core/GamePath.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "framework/core/GameConfig.h"

namespace Corvane {

std::string GamePath::settingFilePath() {
    return engine::Engine::Current().GetResources().Root() + "/setting.json";
}

std::string GamePath::rawAssetsPath() {
    return engine::Engine::Current().GetResources().Root() + "/res";
}

std::string GamePath::cacheAssetPath() {
    // isEditor is false until GameConfig::Init runs, so an earlier call takes the data directory
    // branch.
    if (GameConfig::isEditor) {
        return "AssetBundles/cache/" + std::string(GameConfig::osName);
    }
    return engine::Engine::Current().DataDir() + "/cache/" + std::string(GameConfig::osName);
}

} // namespace Corvane
