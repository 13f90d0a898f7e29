/*
 * Creates, copies, re-parents and empties scene objects through the current engine. Objects made
 * here are marked persistent right after creation, and placing one under a parent is followed by a
 * reset of its local transform. A missing template or child is logged as an error, whereas
 * clearing a missing object does nothing.
 */
#include "framework/core/TransUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/TLogger.h"

#include <cassert>
#include <limits>

namespace Corvane {

engine::SceneObject* TransUtil::CreateDontSaveGo(const std::string& pName) {
    engine::Engine& engine = engine::Engine::Current();
    engine::SceneObject* go = engine.CreateObject(pName);
    engine.MarkPersistent(go);
    return go;
}

engine::SceneObject* TransUtil::InstatiateDontSave(const engine::SceneObject* pTemplate,
                                                   engine::SceneObject* pParent) {
    if (pTemplate == nullptr) {
        TLogger::Error("TransUtil.InstatiateDontSave: the template is missing");
        return nullptr;
    }
    engine::Engine& engine = engine::Engine::Current();
    // Kept across scenes while still a root: marking a child would carry its parent's whole tree along.
    engine::SceneObject* copy = engine.Instantiate(*pTemplate);
    engine.MarkPersistent(copy);
    if (pParent != nullptr) {
        copy->SetParent(pParent, false);
    }
    // Comes after the parenting, so that the reset values are relative to the final parent.
    ResetTransform(copy->GetTransform());
    return copy;
}

void TransUtil::SetParent(engine::SceneObject* pChild, engine::SceneObject* pParent, int pIndex) {
    if (pChild == nullptr) {
        TLogger::Error("TransUtil.SetParent: the child is missing");
        assert(false && "SetParent without a child");
        return;
    }
    pChild->SetParent(pParent, false);
    ResetTransform(pChild->GetTransform());
    // The place among siblings is set last because it counts within the new parent.
    if (pIndex == 2) {
        pChild->SetSiblingIndex(std::numeric_limits<size_t>::max()); // clamped to the last place
    } else if (pIndex == 1) {
        pChild->SetSiblingIndex(0);
    }
}

void TransUtil::ClearChild(engine::SceneObject* pGo) {
    if (pGo == nullptr) {
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    // Goes from the last child down, so removing one does not shift those still to come: three
    // children are destroyed at indices 2, 1, 0.
    for (size_t i = pGo->ChildCount(); i > 0; --i) {
        engine.Destroy(pGo->Child(i - 1));
    }
}

void TransUtil::ResetTransform(engine::Transform& pOrigin) {
    pOrigin.SetLocalRotation(engine::Quaternion::Identity());
    pOrigin.SetLocalPosition(engine::Vector3::Zero());
    pOrigin.SetLocalScale(engine::Vector3::One());
}

} // namespace Corvane
