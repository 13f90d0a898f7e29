#pragma once

#include "tools/tables/TableFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tables {

/// Runs the game's own table readers over a folder of tables and counts what they draw: the reward
/// control's slot hands (SingleData with the dollar risk of ConfigData), the wheel's box colours
/// (WheelMaterial's draw over WheelData's green rate) and the signs of sprayed zodiac balls
/// (ZodiacData). The balance and counts passed in are held fixed for the whole run, and the game's generator
/// is seeded first, so a run is reproducible. Each run points the game's process-wide instances at `tables`,
/// which must outlive them.
class TableSimulator {
public:
    explicit TableSimulator(TableFolder& tables) : mTables(tables) {}

    /// `spins` hands for a balance of `dollars` cents with `used` spins finished today: one line
    /// "losing: COUNT (PCT%)", one line "code K: COUNT (PCT%)" for each symbol code 1 to 12 (and 13, the
    /// hand of an all-zero weight group, when it came up), then "noDollarAwardCount: N".
    std::vector<std::string> Slots(int spins, int dollars, int used, uint64_t seed);
    /// "green rate: P%" for `dropped` balls dropped and `dollars` cents, then one line per colour
    /// ("yellow", "green", "blue": COUNT (PCT%)) over `draws` box colours drawn by the wheel's own colour
    /// draw (WheelMaterial::RandomMaterial), which needs no renderer.
    std::vector<std::string> Wheel(int draws, int dollars, int dropped, uint64_t seed);
    /// One line per sign ("aries: COUNT (PCT%)", in sign order) over `draws` zodiac balls sprayed with
    /// `points` zodiac points collected.
    std::vector<std::string> Zodiac(int draws, int points, uint64_t seed);

private:
    TableFolder& mTables;
};

} // namespace tables
