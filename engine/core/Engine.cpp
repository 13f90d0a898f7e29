/*
 * Sets an engine up, takes it down and keeps the per-phase module lists. Construction builds
 * resources, the type registry and the loader in that order, then opens the settings store.
 * Destruction runs object hooks while services still exist, then ends the services and commits the
 * settings last.
 */
#include "engine/core/Engine.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <filesystem>

// The engine's work is spread by job: this file holds its construction, the current engine and the
// module registry; EngineFrame.cpp the frame loop; EngineObjects.cpp the objects' and components' life;
// EngineScenes.cpp scene loading.

namespace engine {
namespace {
// Live engines in construction order; the last one is current, whatever order they end in.
std::vector<Engine*> sLive;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
} // namespace

Engine::Engine(EngineOptions options)
    : mOptions(std::move(options)), mScheduler(mClock), mActiveScene(std::make_unique<Scene>("Untitled")),
      mPersistentScene(std::make_unique<Scene>(kPersistentSceneName)) {
    // Listed first, so code run during the rest of construction already finds this engine through
    // Current().
    sLive.push_back(this);
    // The generator is shared by the process, so constructing a second engine reseeds it for the
    // first as well.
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
    // Covers both no data directory and a failed open, so Settings() has a store to return.
    if (!mSettings) {
        mSettings = SettingsStore::OpenInMemory();
    }
    assert(mSettings);
}

Engine::~Engine() {
    mInFrame = false;
    for (Scene* scene : {mActiveScene.get(), mPersistentScene.get()}) {
        // The list is read afresh each round, because destroying a tree changes it.
        while (!scene->mRoots.empty()) {
            DestroyTreeNow(*scene->mRoots.back());
        }
    }
    mPendingScene.reset();
    mLoader->ClearPrefabs();
    // Emptied before the services go, so FindService no longer hands out one that is being
    // destroyed. This map does not own them; mServiceOrder does.
    mServices.clear();
    // Last created goes first. A service requested in another's constructor is stored earlier, so
    // it outlives the one that asked for it.
    while (!mServiceOrder.empty()) {
        if (auto* module = dynamic_cast<EngineModule*>(mServiceOrder.back().get())) {
            // Unplugged before pop_back deletes it, so no phase list keeps a dangling pointer.
            RemoveModule(module);
        }
        mServiceOrder.pop_back();
    }
    // Committed after hooks and service destructors have run, so settings they changed are
    // included.
    mSettings->Commit();
    std::erase(sLive, this);
}

Engine& Engine::Current() {
    if (sLive.empty()) {
        Log::Error("no engine is running");
        std::abort();
    }
    // With A and then B constructed, B is current; once B is destroyed, A is again.
    return *sLive.back();
}

Engine* Engine::TryCurrent() {
    return sLive.empty() ? nullptr : sLive.back();
}

void Engine::AddModule(EngineModule* module) {
    for (const auto& list : mPhaseModules) {
        if (std::any_of(list.begin(), list.end(), [&](const ModuleEntry& e) { return e.module == module; })) {
            // Already plugged into some phase: adding it twice would run it twice per phase.
            return;
        }
    }
    const FramePhases phases = module->Phases();
    // Rank and phases are read once here; a later change takes effect only after removing and
    // adding the module again.
    const ModuleEntry entry{module, module->Rank(), mNextModuleSequence++};
    for (size_t i = 0; i < kFramePhaseCount; ++i) {
        if (!phases.Has(static_cast<FramePhase>(i))) {
            continue;
        }
        auto& list = mPhaseModules[i];
        // After every module of a lower or equal rank: equal ranks keep the order they were added in.
        auto at = std::upper_bound(list.begin(), list.end(), entry.rank,
                                   [](int rank, const ModuleEntry& e) { return rank < e.rank; });
        // With ranks 0, 10, 20 in the list, a new 10 goes in at index 2, before the 20.
        list.insert(at, entry);
    }
}

// Does nothing for a module that is in no list.
void Engine::RemoveModule(EngineModule* module) {
    for (auto& list : mPhaseModules) {
        std::erase_if(list, [&](const ModuleEntry& e) { return e.module == module; });
    }
}

} // namespace engine
