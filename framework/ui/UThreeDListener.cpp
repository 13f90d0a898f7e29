/*
 * Follows one pointer press from Press to Release through mPressed, which is set when the press
 * missed the interface and its ray met this object. OnInputEvent asks OverUI first and casts a ray
 * only if no widget is in the way. The release is not tested against the object again, only
 * against the interface. Get must find or add the listener on the object whose collider is to be
 * hit, since HitsObject compares the hit with its own object.
 */
#include "framework/ui/UThreeDListener.h"

#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/TLogger.h"
#include "framework/ui/ListenerGet.h"

namespace Corvane {

UThreeDListener* UThreeDListener::Get(engine::SceneObject* pGo, int pData) {
    if (pGo == nullptr) {
        return nullptr;
    }
    if (pGo->GetComponent<engine::Collider>() == nullptr) {
        TLogger::Error("Can Not Found Collier");
    }
    UThreeDListener* listener = GetOrAddListener<UThreeDListener>(pGo);
    // Also overwrites the data of a listener that was already attached, so the last caller's pData
    // is what both call-backs receive.
    listener->mData = pData;
    return listener;
}

UThreeDListener* UThreeDListener::Get(const engine::Component* pComp, int pData) {
    return pComp != nullptr ? Get(&pComp->Object(), pData) : nullptr;
}

void UThreeDListener::OnInputEvent(const engine::InputEvent& event) {
    // The input stream carries one pointer, the first finger on touch screens and the mouse elsewhere,
    // so the press position is the one to test on every build.
    if (event.type == engine::InputEventType::Press) {
        mPressed = false;
        mIsTouchUI = OverUI(event.position);
        if (mIsTouchUI || !HitsObject(event.position)) {
            return;
        }
        mPressed = true;
        if (onDown) {
            onDown(&Object(), mData);
        }
    } else if (event.type == engine::InputEventType::Release) {
        // The flag is copied and cleared before anything else, so a release that ends over a
        // widget also finishes the press, and a second release without a new press reports
        // nothing.
        const bool pressed = mPressed;
        mPressed = false;
        if (!pressed || mIsTouchUI || OverUI(event.position)) {
            return;
        }
        if (onUp) {
            onUp(&Object(), mData);
        }
    }
}

void UThreeDListener::OnDisable() {
    mPressed = false;
}

void UThreeDListener::OnDestroy() {
    onDown = nullptr;
    onUp = nullptr;
}

bool UThreeDListener::HitsObject(const engine::Vector2& screenPoint) const {
    engine::Engine& engine = GetEngine();
    engine::PhysicsWorld* physics = engine.FindService<engine::PhysicsWorld>();
    const engine::RenderWorld* render = engine.FindService<engine::RenderWorld>();
    // Without physics, a render world or a camera there is nothing to cast through, so the press
    // counts as a miss.
    if (physics == nullptr || render == nullptr || render->Cameras().empty()) {
        return false;
    }
    // The scene is drawn from the first listed camera, so that is the one the player points through.
    const engine::Camera& camera = *render->Cameras().front();
    // The ray's length is the depth between the clip planes: planes at 1 and 101 give a reach of
    // 100.
    const std::optional<engine::RaycastHit> hit =
        physics->Raycast(camera.ScreenPointToRay(screenPoint), camera.FarClip() - camera.NearClip());
    if (!hit) {
        return false;
    }
    // The hit may name this object directly or through the collider's owner; either match counts.
    return hit->object == &Object() || (hit->collider != nullptr && &hit->collider->Object() == &Object());
}

bool UThreeDListener::OverUI(const engine::Vector2& screenPoint) const {
    const engine::EventSystem* ui = GetEngine().FindService<engine::EventSystem>();
    return ui != nullptr && ui->IsPointerOverUI(screenPoint);
}

} // namespace Corvane
