#include "game/table/SceneObjectPool.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

SceneObjectPool::SceneObjectPool(engine::Handle<engine::SceneObject> templateObject, int initialSize)
    : templateObject(std::move(templateObject)) {
    for (int i = 0; i < initialSize; ++i) {
        AllocateInstance();
    }
}

engine::Handle<engine::SceneObject> SceneObjectPool::AllocateInstance() {
    engine::SceneObject* original = templateObject.Get();
    if (original == nullptr) {
        engine::Log::Error("SceneObjectPool: the template object is gone, no copy made");
        return {};
    }
    engine::SceneObject* copy = engine::Engine::Current().Instantiate(*original);
    copy->SetActive(false);
    pool.emplace_back(copy);
    return pool.back();
}

engine::Handle<engine::SceneObject> SceneObjectPool::GetInstance() {
    // Copies can be destroyed behind the pool's back (their scene went away); those are dropped here.
    while (!pool.empty() && !pool.back()) {
        pool.pop_back();
    }
    if (pool.empty() && !AllocateInstance()) {
        return {};
    }
    engine::Handle<engine::SceneObject> instance = pool.back();
    pool.pop_back();
    instance->SetActive(true);
    return instance;
}

void SceneObjectPool::ReturnInstance(engine::Handle<engine::SceneObject> instance) {
    if (!instance) {
        return;
    }
    instance->SetActive(false);
    // A ball that reports the ground twice before it is taken again must not be handed out twice.
    if (std::find(pool.begin(), pool.end(), instance) == pool.end()) {
        pool.push_back(std::move(instance));
    }
}
