#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

/// The prize wheel on the scene object "turntable": turns steadily about its own z axis and shows each of
/// its six boxes ("turntable_award0" ... "turntable_award5") in the colour GameData::wheelColorList holds
/// for it (0 yellow, 1 green, 2 blue). Main thread only.
class TurnTable : public engine::ComponentOf<TurnTable> {
public:
    /// Degrees the wheel turns about its own z axis per physics step.
    static constexpr float kDegreesPerStep = -0.9f;
    /// Boxes on the wheel.
    static constexpr int kBoxCount = 6;

    /// Collects the six box renderers and paints each with its stored colour.
    void Start() override;
    /// Turns the wheel by kDegreesPerStep about its own z axis.
    void FixedUpdate() override;

    /// Paints box `index` (0..5) with colour `type` (0..2); an index without a box or a colour without a
    /// material is logged and changes nothing.
    void SetWheelBoxColorState(int index, int type);

    /// The boxes' renderers, box i at index i (an empty handle where the box is missing).
    std::vector<engine::Handle<engine::MeshRenderer>> turntableAward;
};
