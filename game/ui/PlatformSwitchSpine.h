#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class SceneObject;
}

/// A hint for the platform-switch button: every fifth Show toggles its pointing hand. Nothing in the game
/// calls it; a scene may bind it to a control.
class PlatformSwitchSpine : public engine::ComponentOf<PlatformSwitchSpine> {
public:
    /// Counts a call; every fifth one toggles skeleton_hand_switch.
    void Show();

    /// The hand hint, set in the scene.
    engine::ObjectRef<engine::SceneObject> skeleton_hand_switch;
    int index = 0;
};
