#pragma once

#include "game/state/DownData.h"

/// The loader of the "slot" table: when its object starts it becomes the reward control (SingleData)'s table
/// and starts loading. Added to the loading object, which outlives the loading scene.
class DownloadGameData : public engine::ComponentOf<DownloadGameData, DownData> {
public:
    void Start() override;
};
