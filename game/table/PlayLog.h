#pragma once

#include "game/state/Emun.h"
#include "game/table/BoxTable.h"

#include <array>
#include <map>
#include <string>
#include <vector>

/// A tally of what happened on the table since the process started, kept for the studio's session report
/// (the headless autoplay). The table's code records into it; no rule of the game reads it back, so it
/// can never change how the game plays.
class PlayLog {
public:
    /// Where a credited prize came from.
    enum class PrizeSource { Wheel = 0, Slots = 1 };
    /// The timed modes.
    enum class Mode { Boost = 0, Jackpot = 1, PartyTime = 2 };

    /// One credited prize: its kind, the wheel box colour it came through (−1 for slot prizes) and its
    /// amount (cents for dollars, points otherwise).
    struct Prize {
        PrizeSource source = PrizeSource::Wheel;
        Emun::AwardType kind = Emun::AwardType::INTEGRAL;
        int colour = -1;
        int amount = 0;
    };

    /// The counts so far.
    struct Tally {
        /// Balls the player dropped (free jackpot drops included).
        int drops = 0;
        /// Small balls that passed each box, by the box's counter (BoxTable::Box::counter); as long as the
        /// highest counter hit so far.
        std::vector<int> boxHits;
        /// Slot spins started.
        int spins = 0;
        /// Spins by hand, the three codes joined by "-" ("8-8-8").
        std::map<std::string, int> hands;
        /// Credited prizes in the order they came.
        std::vector<Prize> prizes;
        /// Starts of each timed mode, indexed by Mode.
        std::array<int, 3> modeStarts{};
    };

    /// The process-wide tally.
    static PlayLog& Instance();

    /// A ball left the drop point because the player tapped.
    void RecordDrop() { mTally.drops++; }
    /// A small ball passed the box with counter `index`; indices outside 0 … BoxTable::kMaxBoxes − 1 are
    /// ignored.
    void RecordBoxHit(int index);
    /// A slot spin started with this hand (one code per reel).
    void RecordSpin(const std::vector<int>& hand);
    /// A prize was credited to a balance.
    void RecordPrize(const Prize& prize) { mTally.prizes.push_back(prize); }
    /// A timed mode started (or, for boost and jackpot, was started again while running).
    void RecordModeStart(Mode mode) { mTally.modeStarts[static_cast<size_t>(mode)]++; }

    const Tally& Counts() const { return mTally; }
    /// Forgets everything counted so far.
    void Reset() { mTally = Tally{}; }

private:
    Tally mTally;
};
