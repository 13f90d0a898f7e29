#pragma once

#include "game/state/Assets.h"
#include "game/state/GameConstData.h"

#include <string>
#include <vector>

/// The marketing payload that the redemption page receives packed as JSON.
struct SwitchBase64 {
    std::string deviceId;
    std::string platform = "android";
    std::string appName = GameConstData::GameName;
    std::vector<Assets> assets;
};
