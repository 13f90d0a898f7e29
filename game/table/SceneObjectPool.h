#pragma once

#include "engine/base/Handle.h"

#include <vector>

namespace engine {
class SceneObject;
}

/// A stack of inactive copies of one template object. Copies are made at the root of the active scene and
/// owned by it; the pool only keeps handles, so a copy destroyed elsewhere (a scene change) is skipped.
/// Main thread only.
class SceneObjectPool {
public:
    /// Keeps `templateObject` (which must outlive the pool's use) and makes `initialSize` copies of it.
    SceneObjectPool(engine::Handle<engine::SceneObject> templateObject, int initialSize);

    /// Makes one more inactive copy of the template, puts it on top of the stack and returns it; null when
    /// the template is gone.
    engine::Handle<engine::SceneObject> AllocateInstance();
    /// Takes the copy returned last (a new one when the stack is empty), activates and returns it.
    engine::Handle<engine::SceneObject> GetInstance();
    /// Deactivates `instance` and puts it on top of the stack; one already on the stack is not added twice.
    void ReturnInstance(engine::Handle<engine::SceneObject> instance);

    /// The inactive object that copies are made from.
    engine::Handle<engine::SceneObject> templateObject;
    /// The inactive copies ready for use, last in first out.
    std::vector<engine::Handle<engine::SceneObject>> pool;
};
