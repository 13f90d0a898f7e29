#pragma once

#include "game/state/DownData.h"

/// The loader of the "zodiac" table: when its object starts it becomes ZodiacData's table and starts
/// loading. Added to the loading object, which outlives the loading scene.
class DownloadZodiacData : public engine::ComponentOf<DownloadZodiacData, DownData> {
public:
    void Start() override;
};
