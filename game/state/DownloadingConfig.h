#pragma once

#include "game/state/DownData.h"

/// The loader of the "config" table: when its object starts it becomes ConfigData's table and starts
/// loading. Added to the loading object, which outlives the loading scene.
class DownloadingConfig : public engine::ComponentOf<DownloadingConfig, DownData> {
public:
    void Start() override;
};
