#pragma once

#include "engine/base/Random.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Resources;
class SceneLoadOperation;
class SceneLoader;
class SettingsStore;
class TypeRegistry;

/// Registers one module's component types (RegisterPhysicsTypes, RegisterUiTypes, ...) with a registry.
using TypeRegistration = void (*)(TypeRegistry& registry);

/// How an engine is set up.
struct EngineOptions {
    /// Persistent data directory (settings store, logs, saved files). Empty: the store lives in memory.
    std::string dataDir;
    /// Resources root; empty: Resources::DefaultRoot().
    std::string assetsRoot;
    /// Seed of the engine's random generator (and of Random::Global()).
    uint64_t seed = 1;
    /// The engine types scene files may name, registered in this order before anything loads. Core knows
    /// no module above it, so the program picks the set (RegisterEngineTypes for all of them).
    std::vector<TypeRegistration> types = {};
};

/// The headless core of the engine: scenes, the frame, time, routines, input stream and the services
/// plugged in as modules. One engine is current at a time (the most recently constructed one still
/// alive); game code reaches it through Engine::Current(). Main thread only, except Post().
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    /// Destroys every scene object (OnDestroy runs) and commits the settings store.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; asserts (and aborts in release) when there is none.
    static Engine& Current();
    /// The current engine, or nullptr.
    static Engine* TryCurrent();

    // ---- The frame ----------------------------------------------------------------------------------

    /// Runs one frame that took `realDelta` seconds: frame begin (posted work, module completions),
    /// input, start pass, fixed steps, Update, timer pass, after-update modules (tweens), LateUpdate,
    /// layout, render, frame end (deferred destruction, scene switch, settings store commit). See
    /// FramePhase for where modules join in.
    void RunFrame(float realDelta);
    /// Runs `count` frames of `frameDelta` seconds each.
    void RunFrames(int count, float frameDelta = 1.0f / 60.0f);
    /// Runs frames of `frameDelta` until `seconds` of real time have passed.
    void RunFor(double seconds, float frameDelta = 1.0f / 60.0f);
    bool InFrame() const { return mInFrame; }

    Clock& GetClock() { return mClock; }
    const Clock& GetClock() const { return mClock; }
    Random& GetRandom() { return Random::Global(); }
    Scheduler& GetScheduler() { return mScheduler; }
    /// The settings store of the data directory (always present).
    SettingsStore& Settings() { return *mSettings; }
    Resources& GetResources() { return *mResources; }
    TypeRegistry& Types() { return *mTypes; }
    /// Builds scenes and prefabs from their data files; keeps loaded prefab templates.
    SceneLoader& Loader() { return *mLoader; }
    const std::string& DataDir() const { return mOptions.dataDir; }

    // ---- Objects ------------------------------------------------------------------------------------

    Scene& ActiveScene() { return *mActiveScene; }
    /// The scene of objects that survive scene changes.
    Scene& PersistentScene() { return *mPersistentScene; }
    /// Creates an empty object under `parent`, or at the root of the active scene.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// The first active object of this name (or "a/b" path from a root) in the active, then the persistent
    /// scene.
    SceneObject* Find(std::string_view nameOrPath) const;
    /// Like Find, inactive objects included.
    SceneObject* FindAny(std::string_view nameOrPath) const;
    /// Copies `original` (which may be a detached prefab template) with its subtree and components under
    /// `parent`, or at the root of the active scene. The copy keeps the original's local pose.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    /// Instantiates the prefab of this resource name; nullptr (and a log line) when it cannot be loaded.
    SceneObject* InstantiatePrefab(std::string_view name, SceneObject* parent = nullptr);
    /// Destroys the object, its children and components at the end of the frame. Outside a frame it happens
    /// at once, unless a lifecycle hook asks for it: then in the next frame, as inside one.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    /// Keeps a root object (or the root above it) alive across scene changes.
    void MarkPersistent(SceneObject* object);
    /// Attaches a detached tree (built by the scene loader) under `parent` or at the root of `scene`;
    /// its components wake as if added there.
    SceneObject* Attach(std::unique_ptr<SceneObject> root, Scene& scene, SceneObject* parent = nullptr);
    /// Number of live components in scenes.
    size_t ComponentCount() const;

    // ---- Scenes -------------------------------------------------------------------------------------

    /// Loads the scene file of this name and makes it the active scene: at once outside a frame, at the end
    /// of the current frame inside one. False (with a log line naming the file) when it cannot be loaded.
    bool LoadScene(std::string_view name);
    /// Reads and parses the scene in the background; the new scene replaces the active one at the end of
    /// the first frame after the operation's activation is allowed and the parse has finished.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    // ---- Input, threads, modules --------------------------------------------------------------------

    /// Queues a pointer event for the next frame's input phase (position in reference pixels).
    void QueueInput(InputEventType type, Vector2 position);
    /// The pointer as of the event being delivered (or the last one).
    const PointerState& Pointer() const { return mPointer; }
    /// Queues work for the next frame's first phase; safe from any thread.
    void Post(std::function<void()> work);

    // ---- Application life ---------------------------------------------------------------------------

    /// Tells every active, enabled component that the application went to the background (paused) or came
    /// back, through Component::OnApplicationPause. The window layer calls it; the app calls it on shutdown.
    void NotifyApplicationPause(bool paused);
    /// Tells every active, enabled component that the application is quitting (Component::OnApplicationQuit).
    void NotifyApplicationQuit();
    /// Plugs a module into the phases it names, by its rank; the caller keeps it alive until RemoveModule.
    /// A module added during a phase joins from that phase's next run.
    void AddModule(EngineModule* module);
    void RemoveModule(EngineModule* module);

    /// The engine's service of type T, created (as T(Engine&)) on first use.
    template <class T> T& Service() {
        static_assert(std::is_base_of_v<EngineService, T>, "services derive from EngineService");
        auto it = mServices.find(std::type_index(typeid(T)));
        if (it != mServices.end()) {
            return static_cast<T&>(*it->second);
        }
        auto service = std::make_unique<T>(*this);
        T* raw = service.get();
        mServices.emplace(std::type_index(typeid(T)), raw);
        mServiceOrder.push_back(std::move(service));
        if constexpr (std::is_base_of_v<EngineModule, T>) {
            AddModule(raw);
        }
        return *raw;
    }
    /// The service of type T if it has been created, else nullptr.
    template <class T> T* FindService() const {
        auto it = mServices.find(std::type_index(typeid(T)));
        return it == mServices.end() ? nullptr : static_cast<T*>(it->second);
    }

    void RequestQuit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }

private:
    friend class Component;
    friend class SceneObject;

    /// A module in one phase's list; `sequence` orders equal ranks and tells a module apart from a later
    /// one at the same address.
    struct ModuleEntry {
        EngineModule* module;
        int rank;
        uint64_t sequence;
    };

    // The frame (EngineFrame.cpp).
    template <class Call> void RunPhase(FramePhase phase, Call&& call);
    template <class Call> void ForEachStarted(uint8_t hook, Call&& call);
    void RunPosted();
    void RunStartPass();
    void DispatchInput();

    // Object lifecycle (EngineObjects.cpp).
    class HookScope;
    void RegisterTree(SceneObject& object, Scene* scene);
    void RegisterComponent(Component& component);
    /// Lists the component under each per-frame hook it overrides.
    void AddToHookLists(const Component& component);
    void WakeTree(SceneObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void OnComponentAdded(Component& component);
    void OnActiveChanged(const std::vector<SceneObject*>& changed);
    void ForEachLiveComponent(const std::function<void(Component&)>& call);
    void FlushDestroyed();
    void DestroyTreeNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void TearDown(Component& component);
    void CompactComponents();

    // Scene loading (EngineScenes.cpp).
    void SwitchScene(std::unique_ptr<Scene> scene);
    void AdvanceAsyncLoads();

    EngineOptions mOptions;
    Clock mClock;
    Scheduler mScheduler;
    std::unique_ptr<SettingsStore> mSettings;
    std::unique_ptr<Resources> mResources;
    std::unique_ptr<TypeRegistry> mTypes;
    std::unique_ptr<SceneLoader> mLoader;
    std::unique_ptr<Scene> mActiveScene;
    std::unique_ptr<Scene> mPersistentScene;
    std::unique_ptr<Scene> mPendingScene;

    // Per hook bit (FixedUpdate, Update, LateUpdate, input), the ascending indices into mComponents of the
    // components that override it: a pass visits only those, not every component of the scene.
    std::array<std::vector<uint32_t>, 4> mHookLists;
    std::vector<Component*> mComponents; // creation order; null where destroyed until compaction
    size_t mNullComponents = 0;
    std::vector<Handle<Component>> mStartQueue;
    std::vector<Handle<SceneObject>> mDestroyObjects;
    std::vector<Handle<Component>> mDestroyComponents;

    std::vector<InputEvent> mInputQueue;
    std::vector<InputEvent> mInputDelivered; // this frame's events while DispatchInput delivers them
    PointerState mPointer;
    std::mutex mPostMutex;
    std::vector<std::function<void()>> mPosted;
    std::array<std::vector<ModuleEntry>, kFramePhaseCount> mPhaseModules; // each by rank, then sequence
    uint64_t mNextModuleSequence = 0;
    std::unordered_map<std::type_index, EngineService*> mServices;
    std::vector<std::unique_ptr<EngineService>> mServiceOrder;
    std::vector<std::shared_ptr<SceneLoadOperation>> mAsyncLoads;

    bool mInFrame = false;
    int mHookDepth = 0; // lifecycle hooks running now (HookScope)
    bool mQuitRequested = false;
};

} // namespace engine
