/*
 * Loads scenes, at once or through a worker thread, and puts them in place of the active one.
 * Either way the new roots are built detached first, so a failed load leaves the current scene as
 * it was. During a frame the built scene waits in mPendingScene until RunFrame switches at the
 * frame's end; only file reading and parsing happen on the worker.
 */
#include "engine/core/Engine.h"

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace {

/// The resource path of a scene's data file.
std::string SceneFile(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}

} // namespace

// True means the scene was built. Inside a frame the old scene stays active until the frame's end,
// and a later load in that frame replaces the pending one.
bool Engine::LoadScene(std::string_view name) {
    const std::string file = SceneFile(name);
    std::string error;
    std::optional<nlohmann::json> doc = SceneLoader::ParseFile(*mResources, file, error);
    auto scene = std::make_unique<Scene>(std::string(name));
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!doc || !mLoader->BuildScene(*doc, file, roots, error)) {
        Log::Error("cannot load scene \"" + std::string(name) + "\": " + error);
        return false;
    }
    scene->mRoots = std::move(roots);
    if (mInFrame) {
        mPendingScene = std::move(scene);
    } else {
        SwitchScene(std::move(scene));
    }
    return true;
}

void Engine::SwitchScene(std::unique_ptr<Scene> next) {
    // DestroyTreeNow takes the root out of mRoots, which moves the loop on. The persistent scene
    // is not touched.
    while (!mActiveScene->mRoots.empty()) {
        DestroyTreeNow(*mActiveScene->mRoots.back());
    }
    std::vector<std::unique_ptr<SceneObject>> roots = std::move(next->mRoots);
    next->mRoots.clear();
    mActiveScene = std::move(next);
    for (auto& root : roots) {
        SceneObject* raw = root.get();
        raw->mParent = nullptr;
        raw->mTransform.ParentChanged();
        mActiveScene->mRoots.push_back(std::move(root));
        std::vector<SceneObject*> ignored;
        raw->RefreshActive(true, ignored);
        RegisterTree(*raw, mActiveScene.get());
    }
    // Wake only after every object exists, so that Awake can find the scene's other objects.
    std::vector<SceneObject*> created;
    // Copied because an Awake may create new root objects and grow mRoots; Attach wakes those
    // itself.
    for (auto& root : mActiveScene->mRoots) {
        created.push_back(root.get());
    }
    for (SceneObject* root : created) {
        WakeTree(*root);
    }
    // Operations finish only after the waking, so one that reports done has its scene's objects
    // awake.
    for (auto& op : mAsyncLoads) {
        if (op->mActivating) {
            op->mActivating = false;
            op->mDone = true;
            op->mProgress = 1.0f;
        }
    }
    std::erase_if(mAsyncLoads, [](const auto& op) { return op->mDone; });
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    Resources resources = *mResources;
    // The worker gets its own Resources copy and file string, as the caller's name view may be
    // gone before it runs. The async policy matters: a deferred task would never report ready to
    // wait_for.
    op->mFuture = std::async(std::launch::async, [resources, file = SceneFile(name)] {
        SceneLoadOperation::Parsed parsed;
        parsed.doc = SceneLoader::ParseFile(resources, file, parsed.error);
        return parsed;
    });
    mAsyncLoads.push_back(op);
    return op;
}

// An operation parses, holds its document at progress 0.9 until activation is allowed, then is
// activating until SwitchScene sets it to 1.0.
void Engine::AdvanceAsyncLoads() {
    for (auto& op : mAsyncLoads) {
        if (op->mDone || op->mActivating) {
            continue;
        }
        // Once activation is allowed the frame waits for the parse: the scene then opens on the frame the
        // game chose, however fast the worker was (a headless run replays the same frames).
        if (op->mFuture.valid() && (op->mAllowActivation || op->mFuture.wait_for(std::chrono::seconds(0)) ==
                                                                std::future_status::ready)) {
            // Taking the result leaves the future invalid, so later frames skip this block and go
            // by mDoc.
            SceneLoadOperation::Parsed parsed = op->mFuture.get();
            if (!parsed.doc) {
                op->mError = parsed.error;
                op->mDone = true;
                Log::Error("cannot load scene \"" + op->mSceneName + "\": " + parsed.error);
                continue;
            }
            op->mDoc = std::move(parsed.doc);
            op->mProgress = 0.9f;
        }
        if (!op->mDoc || !op->mAllowActivation) {
            continue;
        }
        std::vector<std::unique_ptr<SceneObject>> roots;
        std::string error;
        if (!mLoader->BuildScene(*op->mDoc, SceneFile(op->mSceneName), roots, error)) {
            op->mError = error;
            op->mDone = true;
            Log::Error("cannot load scene \"" + op->mSceneName + "\": " + error);
            continue;
        }
        op->mDoc.reset();
        auto scene = std::make_unique<Scene>(op->mSceneName);
        scene->mRoots = std::move(roots);
        mPendingScene = std::move(scene);
        op->mActivating = true;
    }
    // Failed loads leave the list here, successful ones in SwitchScene; callers keep theirs
    // through the shared pointer.
    std::erase_if(mAsyncLoads, [](const auto& op) { return op->mDone && !op->mActivating; });
}

} // namespace engine
