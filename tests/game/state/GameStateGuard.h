#pragma once

#include "game/state/GameConstData.h"
#include "game/state/GameData.h"

#include <map>
#include <string>
#include <vector>

/// Keeps the static game state that the table readers write, and puts it back when it goes: tests that
/// load tables leave the next test the state they found.
struct GameStateGuard {
    GameStateGuard() = default;
    GameStateGuard(const GameStateGuard&) = delete;
    GameStateGuard& operator=(const GameStateGuard&) = delete;
    ~GameStateGuard() {
        GameConstData::wheelDollarConstDictionary = wheel;
        GameData::slotsDollarAward = prizes;
        GameData::PlatformSwitchUrl = platformSwitchUrl;
        GameData::platformSwitch = platformSwitch;
        GameData::noThanksTime = noThanksTime;
        GameData::DollarAmount = dollars;
        GameData::noDollarAwardCount = noDollarAwardCount;
        GameData::zodiacCollectDictionary = collect;
        GameData::zodiacCollectAwardDictionary = collectAward;
    }

    const std::vector<int> wheel = GameConstData::wheelDollarConstDictionary;
    const std::vector<int> prizes = GameData::slotsDollarAward;
    const std::string platformSwitchUrl = GameData::PlatformSwitchUrl;
    const int platformSwitch = GameData::platformSwitch;
    const int noThanksTime = GameData::noThanksTime;
    const int dollars = GameData::DollarAmount;
    const int noDollarAwardCount = GameData::noDollarAwardCount;
    const std::map<std::string, int> collect = GameData::zodiacCollectDictionary;
    const std::map<std::string, int> collectAward = GameData::zodiacCollectAwardDictionary;
};
