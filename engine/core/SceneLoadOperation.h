#pragma once

#include <nlohmann/json.hpp>

#include <future>
#include <optional>
#include <string>

namespace engine {

/// A scene being loaded in the background (Engine::LoadSceneAsync). The file is read and parsed on a
/// worker thread; progress stops at 0.9 until activation is allowed, then the scene is built and replaces
/// the active one at the end of a frame, and the operation is done. A frame in which activation is allowed
/// waits for a parse still under way, so the scene opens on that frame. Main thread only, except the parse.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : mSceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return mSceneName; }
    /// 0 while reading, 0.9 when ready and held back, 1 when the scene is active.
    float Progress() const { return mProgress; }
    bool IsDone() const { return mDone; }
    /// True when the load failed; Error() says why (the scene stays as it was).
    bool Failed() const { return !mError.empty(); }
    const std::string& Error() const { return mError; }
    bool AllowSceneActivation() const { return mAllowActivation; }
    /// While false, a parsed scene waits and does not replace the active one.
    void SetAllowSceneActivation(bool allow) { mAllowActivation = allow; }

private:
    friend class Engine;

    struct Parsed {
        std::optional<nlohmann::json> doc;
        std::string error;
    };

    std::string mSceneName;
    std::future<Parsed> mFuture;
    std::optional<nlohmann::json> mDoc;
    std::string mError;
    float mProgress = 0.0f;
    bool mAllowActivation = true;
    bool mActivating = false;
    bool mDone = false;
};

} // namespace engine
