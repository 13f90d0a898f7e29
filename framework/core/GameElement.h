#pragma once

#include <cstdint>

namespace Corvane {

/// The subsystem tags; each has one event table of its own (EventCenter::Get).
enum class GameElement : int32_t {
    None = 0,
    Default = 1,
    Module = 2,
    SafeScene = 3,
    FightScene = 4,
    Audio = 5,
    Video = 6,
    Hero = 7,
    Monster = 8,
    Npc = 9,
    UI = 10,
    SDK = 11,
};

} // namespace Corvane
