#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// Base of the ball components: turns each trigger entry of the ball into CollisionState with the volume
/// entered. Volumes are told apart by their tags.
class BallBse : public engine::Component {
public:
    /// Tag of the volume under the table; a ball that reaches it has left play.
    static constexpr const char* kGroundTag = "ground";

    /// Reacts to entering the trigger volume `collider`; the base returns the ball when it is "ground".
    virtual void CollisionState(engine::Collider& collider);
    /// Gives the ball back to where it came from; the base does nothing.
    virtual void ReturnInstance();

    void OnTriggerEnter(engine::Collider& other) override;
};
