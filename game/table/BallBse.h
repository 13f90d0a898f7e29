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

    /// Marks the ball as put back from a save where it lay: for its first kRestoreQuietSteps physics steps
    /// the box and scoring volumes it already overlaps do not count again (their event came before the
    /// save). Reaching the ground still takes it out of play.
    void MarkRestored();

    void OnTriggerEnter(engine::Collider& other) override;

    /// A restored ball lies still, so in this many 0.02 s steps it falls a few millimetres at most: what it
    /// enters then, it overlapped when it was placed.
    static constexpr int kRestoreQuietSteps = 2;

private:
    /// Fixed time up to which entries other than the ground are ignored; below 0 for none.
    double mQuietUntil = -1.0;
};
