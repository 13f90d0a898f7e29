#pragma once

#include "game/table/BoxTable.h"
#include "game/table/PlayLog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// What an autoplay session did, and how to tell it: as text for the terminal and as an HTML page with
/// inline SVG plots. Every figure but the wall time is a game fact, so one seed gives one report; the wall
/// time stands on a line of its own ("wall time: ...") that comparisons of two runs leave out.
struct SessionReport {
    /// The balances at one moment of game time.
    struct Sample {
        double seconds = 0.0;
        int balls = 0;
        /// Dollar balance in cents.
        int dollars = 0;
        int gc = 0;
        int lottery = 0;
        int superBonus = 0;
        /// Cumulative passes of each box, by the box's counter (PlayLog::Tally::boxHits).
        std::vector<int> boxHits;
    };

    uint64_t seed = 0;
    /// Game seconds played on the table (the loading scene not counted).
    double seconds = 0.0;
    PlayLog::Tally tally;
    /// The boxes the session played with: their names, order and chart colours.
    BoxTable boxes;
    /// Taps that found no ball to drop and opened the free-balls offer instead.
    int emptyTaps = 0;
    /// Reward offers taken through the advert, by the popup's object name.
    std::vector<std::pair<std::string, int>> offersTaken;
    /// Completed zodiac signs claimed.
    int zodiacClaims = 0;
    /// Balls on the table at the end.
    int smallBallsOnTable = 0;
    int bigBallsOnTable = 0;
    /// Balls that fell out of the world somewhere other than the ground below the table.
    int ballsLost = 0;
    /// Adverts that came on screen, and the game seconds adverts of either kind were on screen in all.
    int interstitialsShown = 0;
    int rewardedShown = 0;
    double advertSeconds = 0.0;
    /// Game seconds on the table with no ball to drop.
    double zeroBallSeconds = 0.0;
    /// Super-bonus payouts (party time's yellow wheel prize) and the lottery points they paid.
    int superBonusPayouts = 0;
    long long superBonusPaid = 0;
    /// Seconds of the real clock the session took.
    double wallSeconds = 0.0;
    /// Balances every ten seconds, from the start of play; the last one is the end.
    std::vector<Sample> samples;

    /// The report as plain text, one fact a line.
    std::string Text() const;
    /// The same as a self-contained HTML page: no outside scripts, styles or pictures.
    std::string Html() const;
    /// The game facts as one JSON object, for programs that gather many sessions; the wall time is left
    /// out, so two runs of one seed give the same text.
    std::string Json() const;
};

} // namespace app
