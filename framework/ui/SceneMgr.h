#pragma once

#include "engine/core/SceneLoadOperation.h"
#include "framework/core/IManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane {

/// How a scene load treats the scenes already open.
enum class LoadSceneMode { Single = 0, Additive = 1 };

/// Loads scenes in the background for the framework. Main thread only.
class SceneMgr : public IManager {
public:
    static SceneMgr& instance();
    int priority() const override { return 10; }
    void ClearData(ClearState /*pState*/) override {}

    /// Starts loading the scene and, once it is active, calls pCallback(pName) when given. The engine
    /// keeps one scene open besides the persistent one, so Additive is refused with an error line
    /// (nullptr), as is a run without an engine.
    std::shared_ptr<engine::SceneLoadOperation>
    LoadSceneAsync(const std::string& pName, LoadSceneMode pMode,
                   std::function<void(const std::string&)> pCallback);
    /// The engine cannot close its one open scene without opening another: logged, nullptr.
    std::shared_ptr<engine::SceneLoadOperation> UnloadSceneAsync(const std::string& pName);
};

} // namespace Corvane
