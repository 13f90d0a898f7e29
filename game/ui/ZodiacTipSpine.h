#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class SkeletonAnimation;
} // namespace engine

/// The zodiac button's attention animation ("skeleton_zodiac"): pulses with a red dot while signs have
/// gained points the player has not looked at yet.
class ZodiacTipSpine : public engine::ComponentOf<ZodiacTipSpine> {
public:
    /// The skeleton's animation played on track 0.
    static constexpr const char* kAnimation = "animation";

    /// Takes the skeleton (its own object's when not set) and the child "red", and hides the dot.
    void Awake() override;

    /// Plays the animation in a loop and shows the red dot (a sign gained a point).
    void LoopPlay();
    /// Plays the animation once and hides the red dot.
    void OncePlay();
    /// Clears the animation and hides the red dot (the panel was opened).
    void Stop();

    /// The skeletal animation.
    engine::Handle<engine::SkeletonAnimation> sgp;
    /// The child "red".
    engine::Handle<engine::SceneObject> red;

private:
    void SetRed(bool shown);
};
