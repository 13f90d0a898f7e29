#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "framework/core/ActionDo.h"

namespace Corvane {

/// Turns presses and releases of the pointer on a 3-D object (one with a collider) into call-backs. The
/// pointer's ray from the camera the scene is drawn from must meet the object's collider first; a press
/// or release over an interface widget is left to the interface. A release is reported only for a press
/// this listener reported, wherever the pointer is let go, as a mouse-up goes to the object pressed.
class UThreeDListener : public engine::ComponentOf<UThreeDListener> {
public:
    using Handler = ActionDo::EventCallback<engine::SceneObject*, int>;

    /// The listener on the object (attached when missing) with pData; logs an error when the object has
    /// no collider, as it could then never be hit.
    static UThreeDListener* Get(engine::SceneObject* pGo, int pData = -1);
    static UThreeDListener* Get(const engine::Component* pComp, int pData = -1);

    void OnInputEvent(const engine::InputEvent& event) override;
    /// Forgets a press in progress: a release after the object came back is not its release.
    void OnDisable() override;
    /// Clears both call-backs.
    void OnDestroy() override;

    Handler onDown;
    Handler onUp;
    int mData = -1;
    /// True when the current press began over an interface widget.
    bool mIsTouchUI = false;

private:
    /// True when the pointer's ray at this screen point meets this object before anything else.
    bool HitsObject(const engine::Vector2& screenPoint) const;
    bool OverUI(const engine::Vector2& screenPoint) const;

    bool mPressed = false;
};

} // namespace Corvane
