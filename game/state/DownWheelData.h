#pragma once

#include "game/state/DownData.h"

/// The loader of the "wheel" table: when its object starts it becomes WheelData's table and starts
/// loading. Added to the loading object, which outlives the loading scene.
class DownWheelData : public engine::ComponentOf<DownWheelData, DownData> {
public:
    void Start() override;
};
