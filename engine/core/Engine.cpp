#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/EngineModule.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
// Live engines in construction order; the last one is current, whatever order they end in.
std::vector<Engine*> sLive;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

void CollectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.Children()) {
        CollectTree(*child, out);
    }
}
} // namespace

Engine::Engine(EngineOptions options)
    : mOptions(std::move(options)), mScheduler(mClock), mActiveScene(std::make_unique<Scene>("Untitled")),
      mPersistentScene(std::make_unique<Scene>(kPersistentSceneName)) {
    sLive.push_back(this);
    Random::Global().Seed(mOptions.seed);
    if (mOptions.assetsRoot.empty()) {
        mOptions.assetsRoot = Resources::DefaultRoot();
    }
    mResources = std::make_unique<Resources>(mOptions.assetsRoot);
    mTypes = std::make_unique<TypeRegistry>();
    mLoader = std::make_unique<SceneLoader>(*mResources, *mTypes);
    for (TypeRegistration registerTypes : mOptions.types) {
        registerTypes(*mTypes);
    }

    if (!mOptions.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(mOptions.dataDir, ec);
        mSettings = SettingsStore::Open((std::filesystem::path(mOptions.dataDir) / "settings.db").string());
        if (!mSettings) {
            Log::Error("settings store unavailable in " + mOptions.dataDir +
                       "; this run keeps settings in memory");
        }
    }
    if (!mSettings) {
        mSettings = SettingsStore::OpenInMemory();
    }
    assert(mSettings);
}

Engine::~Engine() {
    mInFrame = false;
    for (Scene* scene : {mActiveScene.get(), mPersistentScene.get()}) {
        while (!scene->mRoots.empty()) {
            DestroyTreeNow(*scene->mRoots.back());
        }
    }
    mPendingScene.reset();
    mLoader->ClearPrefabs();
    mServices.clear();
    while (!mServiceOrder.empty()) {
        EngineService* service = mServiceOrder.back().get();
        std::erase_if(mModules, [&](EngineModule* m) { return dynamic_cast<EngineService*>(m) == service; });
        mServiceOrder.pop_back();
    }
    mSettings->Commit();
    std::erase(sLive, this);
}

Engine& Engine::Current() {
    if (sLive.empty()) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *sLive.back();
}

Engine* Engine::TryCurrent() {
    return sLive.empty() ? nullptr : sLive.back();
}

// ---- The frame ------------------------------------------------------------------------------------------

void Engine::RunFrame(float realDelta) {
    mInFrame = true;
    mClock.BeginFrame(realDelta);

    // 1. Work handed over from other threads and modules' completions.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(mPostMutex);
        posted.swap(mPosted);
    }
    for (auto& work : posted) {
        work();
    }
    for (EngineModule* module : std::vector<EngineModule*>(mModules)) {
        module->OnFrameBegin();
    }
    AdvanceAsyncLoads();

    // 2. Input stream.
    DispatchInput();

    // 3. Start pass, drained: components added during a Start start in this same pass.
    RunStartPass();

    // 4. Fixed steps.
    while (mClock.BeginFixedStep()) {
        const size_t n = mComponents.size();
        for (size_t i = 0; i < n; ++i) {
            if ((mHooks[i] & Component::kFixedUpdateHook) == 0) {
                continue;
            }
            Component* c = mComponents[i];
            if (c != nullptr && c->mStarted && c->IsActiveAndEnabled()) {
                c->FixedUpdate();
            }
        }
        for (EngineModule* module : std::vector<EngineModule*>(mModules)) {
            module->OnFixedStep(Clock::kFixedStep);
        }
    }
    mClock.EndFixedSteps();

    // 5. Update.
    const size_t count = mComponents.size();
    for (size_t i = 0; i < count; ++i) {
        if ((mHooks[i] & Component::kUpdateHook) == 0) {
            continue;
        }
        Component* c = mComponents[i];
        if (c != nullptr && c->mStarted && c->IsActiveAndEnabled()) {
            c->Update();
        }
    }

    // 6. Timer pass.
    mScheduler.RunTimerPass();

    // 7. Tweens.
    for (EngineModule* module : std::vector<EngineModule*>(mModules)) {
        module->OnTweenStep(mClock.DeltaTime(), mClock.UnscaledDeltaTime());
    }

    // 8. LateUpdate.
    const size_t lateCount = mComponents.size();
    for (size_t i = 0; i < lateCount; ++i) {
        if ((mHooks[i] & Component::kLateUpdateHook) == 0) {
            continue;
        }
        Component* c = mComponents[i];
        if (c != nullptr && c->mStarted && c->IsActiveAndEnabled()) {
            c->LateUpdate();
        }
    }

    FlushDestroyed();
    if (mPendingScene) {
        std::unique_ptr<Scene> next = std::move(mPendingScene);
        SwitchScene(std::move(next));
    }
    CompactComponents();

    // 9. Render, then commit the frame's settings writes in one transaction.
    for (EngineModule* module : std::vector<EngineModule*>(mModules)) {
        module->OnRender();
    }
    mSettings->Commit();
    mInFrame = false;
}

void Engine::RunFrames(int count, float frameDelta) {
    for (int i = 0; i < count; ++i) {
        RunFrame(frameDelta);
    }
}

void Engine::RunFor(double seconds, float frameDelta) {
    const double end = mClock.RealTime() + seconds - 1e-9;
    while (mClock.RealTime() < end) {
        RunFrame(frameDelta);
    }
}

void Engine::RunStartPass() {
    while (!mStartQueue.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(mStartQueue);
        for (auto& handle : batch) {
            Component* c = handle.Get();
            if (c == nullptr || c->mStarted) {
                continue;
            }
            c->mStartQueued = false;
            if (!c->IsActiveAndEnabled()) {
                continue; // queued again when it becomes active
            }
            c->mStarted = true;
            c->Start();
        }
    }
}

void Engine::DispatchInput() {
    std::vector<InputEvent> events;
    events.swap(mInputQueue);
    events.push_back({InputEventType::Layout, mPointer.position, 0.0f});
    events.push_back({InputEventType::Repaint, mPointer.position, 0.0f});
    for (InputEvent& e : events) {
        switch (e.type) {
        case InputEventType::Press:
            mPointer.down = true;
            mPointer.position = e.position;
            break;
        case InputEventType::Drag:
            mPointer.position = e.position;
            break;
        case InputEventType::Release:
            mPointer.down = false;
            mPointer.position = e.position;
            break;
        default:
            e.position = mPointer.position;
            break;
        }
        e.frameDelta = mClock.DeltaTime();
        for (EngineModule* module : std::vector<EngineModule*>(mModules)) {
            module->OnInput(e);
        }
        const size_t n = mComponents.size();
        for (size_t i = 0; i < n; ++i) {
            if ((mHooks[i] & Component::kInputHook) == 0) {
                continue;
            }
            Component* c = mComponents[i];
            if (c != nullptr && c->mStarted && c->IsActiveAndEnabled()) {
                c->OnInputEvent(e);
            }
        }
    }
}

void Engine::QueueInput(InputEventType type, Vector2 position) {
    mInputQueue.push_back({type, position, 0.0f});
}

void Engine::Post(std::function<void()> work) {
    std::lock_guard lock(mPostMutex);
    mPosted.push_back(std::move(work));
}

void Engine::AddModule(EngineModule* module) {
    if (std::find(mModules.begin(), mModules.end(), module) == mModules.end()) {
        mModules.push_back(module);
    }
}

void Engine::RemoveModule(EngineModule* module) {
    std::erase(mModules, module);
}

// ---- Objects ------------------------------------------------------------------------------------------

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    return Attach(std::move(object),
                  parent != nullptr && parent->mScene != nullptr ? *parent->mScene : *mActiveScene, parent);
}

SceneObject* Engine::Attach(std::unique_ptr<SceneObject> root, Scene& scene, SceneObject* parent) {
    SceneObject* raw = root.get();
    raw->mParent = parent;
    if (parent != nullptr) {
        parent->mChildren.push_back(std::move(root));
    } else {
        scene.mRoots.push_back(std::move(root));
    }
    std::vector<SceneObject*> ignored;
    raw->RefreshActive(parent == nullptr || parent->mActiveInHierarchy, ignored);
    RegisterTree(*raw, &scene);
    WakeTree(*raw);
    return raw;
}

void Engine::RegisterTree(SceneObject& object, Scene* scene) {
    object.mScene = scene;
    object.mEngine = this;
    for (auto& c : object.mComponents) {
        if (!c->mRegistered) {
            c->mRegistered = true;
            c->mIndex = mComponents.size();
            mComponents.push_back(c.get());
            mHooks.push_back(c->OverriddenHooks());
        }
    }
    for (auto& child : object.mChildren) {
        RegisterTree(*child, scene);
    }
}

/// Marks a run of lifecycle hooks: what a hook destroys outside a frame waits for the next frame's
/// destruction phase, so the code that ran the hook (AddComponent, SetActive) never holds a freed object.
class Engine::HookScope {
public:
    explicit HookScope(Engine& engine) : mEngine(engine) { ++mEngine.mHookDepth; }
    ~HookScope() { --mEngine.mHookDepth; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    Engine& mEngine;
};

void Engine::WakeTree(SceneObject& root) {
    HookScope scope(*this);
    std::vector<SceneObject*> objects;
    CollectTree(root, objects);
    for (SceneObject* object : objects) {
        if (!object->mActiveInHierarchy) {
            continue;
        }
        // Index loop: a hook may add components to the same object.
        for (size_t i = 0; i < object->mComponents.size(); ++i) {
            ActivateComponent(*object->mComponents[i]);
        }
    }
}

void Engine::ActivateComponent(Component& c) {
    HookScope scope(*this);
    if (c.mDestroyed || c.mObject == nullptr || !c.mObject->mActiveInHierarchy ||
        c.mObject->mScene == nullptr) {
        return;
    }
    if (!c.mAwoken) {
        c.mAwoken = true;
        c.Awake();
    }
    if (!c.IsActiveAndEnabled()) {
        return;
    }
    if (!c.mEnabledNotified) {
        c.mEnabledNotified = true;
        c.OnEnable();
    }
    if (!c.mStarted && !c.mStartQueued && c.IsActiveAndEnabled()) {
        c.mStartQueued = true;
        mStartQueue.emplace_back(&c);
    }
}

void Engine::DeactivateComponent(Component& c) {
    HookScope scope(*this);
    if (c.mEnabledNotified) {
        c.mEnabledNotified = false;
        c.OnDisable();
    }
    mScheduler.StopAll(&c);
}

void Engine::OnComponentAdded(Component& c) {
    HookScope scope(*this);
    if (!c.mRegistered) {
        c.mRegistered = true;
        c.mIndex = mComponents.size();
        mComponents.push_back(&c);
        mHooks.push_back(c.OverriddenHooks());
    }
    ActivateComponent(c);
}

void Engine::ForEachLiveComponent(const std::function<void(Component&)>& call) {
    HookScope scope(*this);
    std::vector<Handle<Component>> live;
    for (Component* c : mComponents) {
        if (c != nullptr && c->IsActiveAndEnabled()) {
            live.emplace_back(c);
        }
    }
    for (auto& handle : live) {
        if (Component* c = handle.Get(); c != nullptr && c->IsActiveAndEnabled()) {
            call(*c);
        }
    }
}

void Engine::NotifyApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationQuit() {
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

void Engine::OnActiveChanged(const std::vector<SceneObject*>& changed) {
    HookScope scope(*this);
    std::vector<Handle<SceneObject>> handles(changed.begin(), changed.end());
    for (auto& handle : handles) {
        SceneObject* object = handle.Get();
        if (object == nullptr) {
            continue;
        }
        for (size_t i = 0; i < object->mComponents.size(); ++i) {
            Component& c = *object->mComponents[i];
            if (object->mActiveInHierarchy) {
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
            }
        }
    }
}

SceneObject* Engine::Find(std::string_view nameOrPath) const {
    SceneObject* found = mActiveScene->Find(nameOrPath, false);
    return found != nullptr ? found : mPersistentScene->Find(nameOrPath, false);
}

SceneObject* Engine::FindAny(std::string_view nameOrPath) const {
    SceneObject* found = mActiveScene->Find(nameOrPath, true);
    return found != nullptr ? found : mPersistentScene->Find(nameOrPath, true);
}

SceneObject* Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = original.CloneTree();
    Scene& scene = parent != nullptr && parent->mScene != nullptr ? *parent->mScene : *mActiveScene;
    return Attach(std::move(copy), scene, parent);
}

SceneObject* Engine::InstantiatePrefab(std::string_view name, SceneObject* parent) {
    const SceneObject* prefab = mLoader->LoadPrefab(name);
    return prefab != nullptr ? Instantiate(*prefab, parent) : nullptr;
}

void Engine::Destroy(SceneObject* object) {
    if (object == nullptr || object->mDestroyQueued) {
        return;
    }
    if (!mInFrame && mHookDepth == 0) {
        DestroyTreeNow(*object);
        return;
    }
    std::vector<SceneObject*> tree;
    CollectTree(*object, tree);
    for (SceneObject* o : tree) {
        o->mDestroyQueued = true;
    }
    mDestroyObjects.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->mDestroyed) {
        return;
    }
    if (!mInFrame && mHookDepth == 0) {
        DestroyComponentNow(*component);
        return;
    }
    mDestroyComponents.emplace_back(component);
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!mDestroyObjects.empty() || !mDestroyComponents.empty()) {
        std::vector<Handle<Component>> components;
        components.swap(mDestroyComponents);
        for (auto& handle : components) {
            if (Component* c = handle.Get(); c != nullptr && !c->mDestroyed) {
                DestroyComponentNow(*c);
            }
        }
        std::vector<Handle<SceneObject>> objects;
        objects.swap(mDestroyObjects);
        for (auto& handle : objects) {
            if (SceneObject* o = handle.Get()) {
                DestroyTreeNow(*o);
            }
        }
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.mEnabledNotified) {
        c.mEnabledNotified = false;
        c.OnDisable();
    }
    if (c.mAwoken) {
        c.OnDestroy();
    }
    c.mDestroyed = true;
    mScheduler.StopAll(&c);
    mScheduler.CancelAllRepeats(&c);
    if (c.mRegistered) {
        mComponents[c.mIndex] = nullptr;
        ++mNullComponents;
        c.mRegistered = false;
    }
    SceneObject* owner = c.mObject;
    auto& list = owner->mComponents;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void Engine::DestroyTreeNow(SceneObject& root) {
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    for (SceneObject* o : tree) {
        o->mDestroyQueued = true;
    }
    for (SceneObject* o : tree) {
        for (auto& c : o->mComponents) {
            if (c->mDestroyed) {
                continue;
            }
            if (c->mEnabledNotified) {
                c->mEnabledNotified = false;
                c->OnDisable();
            }
            if (c->mAwoken) {
                c->OnDestroy();
            }
            c->mDestroyed = true;
            mScheduler.StopAll(c.get());
            mScheduler.CancelAllRepeats(c.get());
            if (c->mRegistered) {
                mComponents[c->mIndex] = nullptr;
                ++mNullComponents;
                c->mRegistered = false;
            }
        }
    }
    std::unique_ptr<SceneObject> owned;
    if (root.mParent != nullptr) {
        auto& siblings = root.mParent->mChildren;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &root; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (root.mScene != nullptr) {
        owned = root.mScene->TakeRoot(&root);
    }
}

void Engine::CompactComponents() {
    if (mNullComponents == 0) {
        return;
    }
    std::erase(mComponents, nullptr);
    mHooks.resize(mComponents.size());
    for (size_t i = 0; i < mComponents.size(); ++i) {
        mComponents[i]->mIndex = i;
        mHooks[i] = mComponents[i]->OverriddenHooks();
    }
    mNullComponents = 0;
}

size_t Engine::ComponentCount() const {
    return mComponents.size() - mNullComponents;
}

void Engine::MarkPersistent(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    SceneObject* root = object;
    while (root->mParent != nullptr) {
        root = root->mParent;
    }
    if (root->mScene == mPersistentScene.get()) {
        return;
    }
    std::unique_ptr<SceneObject> owned = root->mScene != nullptr ? root->mScene->TakeRoot(root) : nullptr;
    if (!owned) {
        Log::Error("\"" + root->Name() + "\" is not in a scene and cannot be kept across scenes");
        return;
    }
    mPersistentScene->mRoots.push_back(std::move(owned));
    RegisterTree(*root, mPersistentScene.get());
}

// ---- Scenes -------------------------------------------------------------------------------------------

bool Engine::LoadScene(std::string_view name) {
    const std::string file = "scenes/" + std::string(name) + ".json";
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
    while (!mActiveScene->mRoots.empty()) {
        DestroyTreeNow(*mActiveScene->mRoots.back());
    }
    std::vector<std::unique_ptr<SceneObject>> roots = std::move(next->mRoots);
    next->mRoots.clear();
    mActiveScene = std::move(next);
    for (auto& root : roots) {
        SceneObject* raw = root.get();
        raw->mParent = nullptr;
        mActiveScene->mRoots.push_back(std::move(root));
        std::vector<SceneObject*> ignored;
        raw->RefreshActive(true, ignored);
        RegisterTree(*raw, mActiveScene.get());
    }
    // Wake only after every object exists, so that Awake can find the scene's other objects.
    std::vector<SceneObject*> created;
    for (auto& root : mActiveScene->mRoots) {
        created.push_back(root.get());
    }
    for (SceneObject* root : created) {
        WakeTree(*root);
    }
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
    const std::string file = "scenes/" + std::string(name) + ".json";
    Resources resources = *mResources;
    op->mFuture = std::async(std::launch::async, [resources, file] {
        SceneLoadOperation::Parsed parsed;
        parsed.doc = SceneLoader::ParseFile(resources, file, parsed.error);
        return parsed;
    });
    mAsyncLoads.push_back(op);
    return op;
}

void Engine::AdvanceAsyncLoads() {
    for (auto& op : mAsyncLoads) {
        if (op->mDone || op->mActivating) {
            continue;
        }
        if (op->mFuture.valid() &&
            op->mFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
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
        const std::string file = "scenes/" + op->mSceneName + ".json";
        std::vector<std::unique_ptr<SceneObject>> roots;
        std::string error;
        if (!mLoader->BuildScene(*op->mDoc, file, roots, error)) {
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
    std::erase_if(mAsyncLoads, [](const auto& op) { return op->mDone && !op->mActivating; });
}

} // namespace engine
