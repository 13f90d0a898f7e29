/*
 * Turns the tallies and timed samples of a play session into a plain text report and a
 * self-contained HTML page. Text() and Html() both take their label and value lines from Facts and
 * their balance table from Minutes, so a fact added there shows up in both forms. Html() also
 * copies the full list of samples into parallel columns and hands them to Plot, which writes the
 * SVG by hand. Nothing here changes the session or keeps state between calls. Sample times must
 * ascend, as Minutes and Plot take the last one for the end.
 */
#include "app/SessionReport.h"

#include "game/ui/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace app {
namespace {

// Indexed by the wheel's colour number, so the order must match the slots that SumPrizes fills.
const char* kColourNames[3] = {"yellow", "green", "blue"};
// Indexed like the tally's modeStarts; Facts walks both with one counter from 0 to 2.
const char* kModeNames[3] = {"boost", "jackpot", "party time"};

// Money stays in whole cents up to this point, so sums pick up no rounding error; 12345 cents go
// to the formatter as 123.45.
std::string Dollars(long long cents) {
    return "$" + NumberText::TwoDecimals(static_cast<double>(cents) / 100.0);
}

// Words an amount in the unit of its kind: dollars arrive in cents, the others as plain counts. A
// kind other than DOLLAR and GC falls to the default and reads as lottery.
std::string Amount(Emun::AwardType kind, long long amount) {
    switch (kind) {
    case Emun::AwardType::DOLLAR:
        return Dollars(amount);
    case Emun::AwardType::GC:
        return "GC " + std::to_string(amount);
    default:
        return "lottery " + std::to_string(amount);
    }
}

// One group of prizes. The amount carries no unit, so the reader must know the kind: Facts gets it
// from ColourKind for the wheel and from the slot number for the slots.
struct PrizeSum {
    int count = 0;
    long long amount = 0;
};

/// Prize counts and sums by wheel colour (0..2) or, for slots, by kind (INTEGRAL, DOLLAR, GC).
std::array<PrizeSum, 3> SumPrizes(const PlayLog::Tally& tally, PlayLog::PrizeSource source) {
    std::array<PrizeSum, 3> sums{};
    for (const PlayLog::Prize& p : tally.prizes) {
        if (p.source != source) {
            continue;
        }
        // The source decides what the three slots mean: the colour for wheel prizes, the numeric
        // value of the kind for slot prizes.
        const int slot = source == PlayLog::PrizeSource::Wheel ? p.colour : static_cast<int>(p.kind);
        // A colour or kind outside 0..2 is left out of the sums, which also keeps the index inside
        // the array.
        if (slot < 0 || slot > 2) {
            continue;
        }
        sums[static_cast<size_t>(slot)].count++;
        sums[static_cast<size_t>(slot)].amount += p.amount;
    }
    return sums;
}

/// Kind paid by each wheel colour.
Emun::AwardType ColourKind(int colour) {
    // Colours and kinds share their numbering, so the cast is the whole mapping. Renumbering
    // AwardType would change the unit shown for a colour without any compile error.
    return static_cast<Emun::AwardType>(colour);
}

/// Hands by how often they came, most frequent first, ties in code order.
std::vector<std::pair<std::string, int>> SortedHands(const PlayLog::Tally& tally) {
    std::vector<std::pair<std::string, int>> hands(tally.hands.begin(), tally.hands.end());
    // The sort must be stable: hands with equal counts then keep the order in which the tally
    // lists them, and the same session gives the same text.
    std::stable_sort(hands.begin(), hands.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return hands;
}

// A hand wins when its three dash-separated parts are equal: "3-3-3" splits at 1 and 3 and wins,
// "3-3-4" does not. The last part runs to the end of the text, so "3-3-3-3" compares "3" with
// "3-3" and is no win.
bool IsWin(const std::string& hand) {
    const size_t a = hand.find('-');
    const size_t b = hand.find('-', a + 1);
    // Both dashes are checked first, as the substr calls would otherwise cut at positions that do
    // not exist.
    return a != std::string::npos && b != std::string::npos && hand.substr(0, a) == hand.substr(a + 1, b - a - 1) &&
           hand.substr(0, a) == hand.substr(b + 1);
}

// Makes text fit for HTML and SVG content and for attributes in double quotes. It works in one
// pass over the input, so the ampersands it adds are not escaped again; a single quote goes
// through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One line of a plot: the name goes to the legend, the colour is an SVG colour value, and
// values[i] belongs to the i-th time given to Plot.
struct Series {
    std::string name;
    std::string colour;
    std::vector<double> values;
};

/// A line plot of `series` over `times` (seconds) as inline SVG, each series on the plot's one scale.
std::string Plot(const std::string& title, const std::vector<double>& times, const std::vector<Series>& series) {
    const double width = 640.0;
    const double height = 220.0;
    const double left = 60.0;
    const double right = 130.0;
    const double top = 24.0;
    const double bottom = 30.0;
    // Starting from 1 and 0 keeps the range at least 1 wide, so y() never divides by zero for an
    // empty or all-zero series, and zero is always on the scale.
    double maxValue = 1.0;
    double minValue = 0.0;
    for (const Series& s : series) {
        for (double v : s.values) {
            maxValue = std::max(maxValue, v);
            minValue = std::min(minValue, v);
        }
    }
    // At least one second, so that x() can divide by it even with no samples or a single one at
    // time 0.
    const double maxTime = times.empty() ? 1.0 : std::max(1.0, times.back());
    // The margins leave 450 units of width: with maxTime 600, t = 300 lands at 60 + 225 = 285.
    const auto x = [&](double t) { return left + (width - left - right) * t / maxTime; };
    // SVG's y axis points down, hence the 1 minus the fraction: the largest value sits at 24 and
    // the smallest at 190, and 50 on a scale of 0 to 100 comes to 107.
    const auto y = [&](double v) {
        return top + (height - top - bottom) * (1.0 - (v - minValue) / (maxValue - minValue));
    };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" role=\"img\" aria-label=\"" << Escape(title) << "\">\n";
    svg << "<text x=\"" << left << "\" y=\"16\" class=\"t\">" << Escape(title) << "</text>\n";
    svg << "<line x1=\"" << left << "\" y1=\"" << y(minValue) << "\" x2=\"" << width - right << "\" y2=\""
        << y(minValue) << "\" class=\"axis\"/>\n";
    svg << "<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\"" << left << "\" y2=\"" << y(minValue)
        << "\" class=\"axis\"/>\n";
    // The scale labels drop fractions, as the end label does with minutes: 599 seconds read as 9
    // min.
    svg << "<text x=\"" << left - 6 << "\" y=\"" << top + 4 << "\" class=\"l\" text-anchor=\"end\">"
        << static_cast<long long>(maxValue) << "</text>\n";
    svg << "<text x=\"" << left - 6 << "\" y=\"" << y(minValue) << "\" class=\"l\" text-anchor=\"end\">"
        << static_cast<long long>(minValue) << "</text>\n";
    svg << "<text x=\"" << width - right << "\" y=\"" << height - 8 << "\" class=\"l\" text-anchor=\"end\">"
        << static_cast<long long>(maxTime / 60.0) << " min</text>\n";
    svg << "<text x=\"" << left << "\" y=\"" << height - 8 << "\" class=\"l\">0</text>\n";
    for (size_t k = 0; k < series.size(); ++k) {
        const Series& s = series[k];
        svg << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"2\" points=\"";
        // Stops at the shorter of the two lists, so a series with too few or too many values is
        // still drawn without reading past an end.
        for (size_t i = 0; i < s.values.size() && i < times.size(); ++i) {
            char point[64];
            std::snprintf(point, sizeof point, "%s%.1f,%.1f", i == 0 ? "" : " ", x(times[i]), y(s.values[i]));
            svg << point;
        }
        svg << "\"/>\n";
        // Legend rows stand 14 units apart in the right margin, starting at 30; the seventh box is
        // at 114, well inside the height of 220.
        const double legendY = top + 14.0 * static_cast<double>(k) + 6.0;
        svg << "<rect x=\"" << width - right + 12 << "\" y=\"" << legendY - 8 << "\" width=\"10\" height=\"10\" fill=\""
            << s.colour << "\"/><text x=\"" << width - right + 28 << "\" y=\"" << legendY << "\" class=\"l\">"
            << Escape(s.name) << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

/// The facts both forms share, as (label, value) lines.
std::vector<std::pair<std::string, std::string>> Facts(const SessionReport& r) {
    std::vector<std::pair<std::string, std::string>> facts;
    const PlayLog::Tally& t = r.tally;
    facts.emplace_back("drops", std::to_string(t.drops) + " (taps with no ball that opened the free-balls offer: " +
                                    std::to_string(r.emptyTaps) + ")");
    std::string boxes;
    for (size_t i = 0; i < t.boxHits.size(); ++i) {
        boxes += (i == 0 ? "" : ", ") + std::string("box") + std::to_string(i + 1) + " " + std::to_string(t.boxHits[i]);
    }
    facts.emplace_back("box hits", boxes);
    int wins = 0;
    std::string hands;
    int listed = 0;
    for (const auto& [hand, count] : SortedHands(t)) {
        // Wins count over the full list of hands, including those the text below leaves out.
        wins += IsWin(hand) ? count : 0;
        // The counter goes up for each hand, listed or not, so after the loop it holds the number
        // of different hands: with 15, twelve are named and the tail says 3 more.
        if (listed++ < 12) {
            hands += (hands.empty() ? "" : ", ") + hand + " x" + std::to_string(count);
        }
    }
    if (listed > 12) {
        hands += ", ... (" + std::to_string(listed - 12) + " more hands)";
    }
    facts.emplace_back("slot spins", std::to_string(t.spins) + ", of which won " + std::to_string(wins) +
                                         (hands.empty() ? "" : "; hands: " + hands));
    const auto wheel = SumPrizes(t, PlayLog::PrizeSource::Wheel);
    std::string wheelText;
    for (int c = 0; c < 3; ++c) {
        wheelText += (c == 0 ? "" : ", ") + std::string(kColourNames[c]) + " " + std::to_string(wheel[c].count) +
                     " (" + Amount(ColourKind(c), wheel[c].amount) + ")";
    }
    facts.emplace_back("wheel prizes", wheelText);
    const auto slots = SumPrizes(t, PlayLog::PrizeSource::Slots);
    std::string slotText;
    for (int k = 0; k < 3; ++k) {
        // Here the slot number is itself the kind, so it picks the unit directly.
        slotText += (k == 0 ? "" : ", ") + std::to_string(slots[k].count) + " x " +
                    Amount(static_cast<Emun::AwardType>(k), slots[k].amount);
    }
    facts.emplace_back("slot prizes", slotText);
    std::string modes;
    for (int m = 0; m < 3; ++m) {
        modes += (m == 0 ? "" : ", ") + std::string(kModeNames[m]) + " " + std::to_string(t.modeStarts[m]);
    }
    facts.emplace_back("timed modes run", modes);
    std::string offers;
    for (const auto& [name, count] : r.offersTaken) {
        offers += (offers.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    facts.emplace_back("reward offers taken", offers.empty() ? "none" : offers);
    facts.emplace_back("zodiac signs claimed", std::to_string(r.zodiacClaims));
    // Without samples there is no final balance, and the line is left out rather than shown as
    // zeros.
    if (!r.samples.empty()) {
        const SessionReport::Sample& end = r.samples.back();
        facts.emplace_back("balances at the end", "balls " + std::to_string(end.balls) + ", dollars " +
                                                      Dollars(end.dollars) + ", GC " + std::to_string(end.gc) +
                                                      ", lottery " + std::to_string(end.lottery) + ", super bonus " +
                                                      std::to_string(end.superBonus));
    }
    facts.emplace_back("balls on the table at the end", std::to_string(r.smallBallsOnTable) + " small, " +
                                                            std::to_string(r.bigBallsOnTable) + " big");
    facts.emplace_back("balls lost outside the ground", std::to_string(r.ballsLost));
    return facts;
}

/// The samples that fall on whole minutes, and the last one.
std::vector<SessionReport::Sample> Minutes(const SessionReport& r) {
    std::vector<SessionReport::Sample> minutes;
    double next = 0.0;
    for (const SessionReport::Sample& s : r.samples) {
        // The small tolerance accepts a sample whose summed time fell just short of the minute,
        // such as 59.9999995.
        if (s.seconds + 1e-6 >= next) {
            minutes.push_back(s);
            // The next minute is worked out from the sample, not by adding 60, so a gap in the
            // samples skips minutes instead of catching up: after one at 130 s the next wanted is
            // 180. The tolerance makes 59.9999995 count as minute 1 and move on to 120, where
            // plain truncation would ask for 60 again.
            next = (static_cast<int>(s.seconds / 60.0 + 1e-6) + 1) * 60.0;
        }
    }
    // The times are copies of the same doubles, so the exact comparison is sound; it keeps an end
    // that falls on a whole minute from appearing twice.
    if (!r.samples.empty() && (minutes.empty() || minutes.back().seconds != r.samples.back().seconds)) {
        minutes.push_back(r.samples.back());
    }
    return minutes;
}

// Cuts fractions off and lets minutes run past 59: 125.9 gives "2:05" and 3700 gives "61:40".
std::string MinuteLabel(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
    return text;
}

} // namespace

std::string SessionReport::Text() const {
    std::ostringstream out;
    char head[160];
    std::snprintf(head, sizeof head, "== velmoor autoplay session: seed %llu, %.0f s of play\n",
                  static_cast<unsigned long long>(seed), seconds);
    out << head;
    for (const auto& [label, value] : Facts(*this)) {
        out << label << ": " << value << "\n";
    }
    out << "balances once a minute:\n";
    char line[160];
    // The widths must match those of the row format below, or the headings drift off their
    // columns.
    std::snprintf(line, sizeof line, "  %6s %6s %10s %7s %8s %12s\n", "time", "balls", "dollars", "GC", "lottery",
                  "super bonus");
    out << line;
    for (const Sample& s : Minutes(*this)) {
        std::snprintf(line, sizeof line, "  %6s %6d %10s %7d %8d %12d\n", MinuteLabel(s.seconds).c_str(), s.balls,
                      Dollars(s.dollars).c_str(), s.gc, s.lottery, s.superBonus);
        out << line;
    }
    return out.str();
}

std::string SessionReport::Html() const {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         << "<title>Velmoor autoplay session, seed " << seed << "</title>\n"
         << "<style>body{font-family:DejaVu Sans,Verdana,sans-serif;margin:24px;color:#222;background:#fbf8f1}"
            "h1{font-size:20px}table{border-collapse:collapse;margin:12px 0}td,th{border:1px solid #ccc;"
            "padding:3px 8px;text-align:left}th{background:#efe8d8}svg{display:block;margin:12px 0;"
            "background:#fff;border:1px solid #ddd}.t{font-size:13px;font-weight:bold}.l{font-size:11px}"
            ".axis{stroke:#888;stroke-width:1}</style>\n</head><body>\n";
    char head[160];
    // Only numbers are filled in here, so the heading needs no Escape.
    std::snprintf(head, sizeof head, "<h1>Velmoor autoplay session: seed %llu, %.0f s of play</h1>\n",
                  static_cast<unsigned long long>(seed), seconds);
    page << head << "<table>\n";
    for (const auto& [label, value] : Facts(*this)) {
        page << "<tr><th>" << Escape(label) << "</th><td>" << Escape(value) << "</td></tr>\n";
    }
    page << "</table>\n";
    // The columns below grow together, one entry per sample, so an index means the same moment in
    // the times and in each series.
    std::vector<double> times;
    Series balls{"balls", "#2f6fb5", {}};
    Series dollars{"dollars (cents)", "#2e9d4f", {}};
    Series gc{"GC", "#3b4fd8", {}};
    Series lottery{"lottery", "#d8a21c", {}};
    Series bonus{"super bonus", "#b5452f", {}};
    // One colour for each of the seven boxes in Sample::boxHits; the loops below count to the same
    // seven.
    const char* boxColours[7] = {"#d8a21c", "#2e9d4f", "#b5452f", "#7a3fb0", "#2f6fb5", "#3b4fd8", "#777"};
    std::vector<Series> boxes;
    for (int i = 0; i < 7; ++i) {
        boxes.push_back(Series{"box" + std::to_string(i + 1), boxColours[i], {}});
    }
    for (const Sample& s : samples) {
        times.push_back(s.seconds);
        balls.values.push_back(s.balls);
        dollars.values.push_back(s.dollars);
        gc.values.push_back(s.gc);
        lottery.values.push_back(s.lottery);
        bonus.values.push_back(s.superBonus);
        for (size_t i = 0; i < 7; ++i) {
            boxes[i].values.push_back(s.boxHits[i]);
        }
    }
    // Plot uses one scale for the series it is given, so balances of different size get plots of
    // their own. The dollar plot shows raw cents, as its title says.
    page << Plot("Balls held", times, {balls}) << Plot("Dollar balance (cents)", times, {dollars})
         << Plot("GC and lottery balances", times, {gc, lottery}) << Plot("Super bonus", times, {bonus})
         << Plot("Box hits over time (cumulative)", times, boxes);
    page << "<h2>Balances once a minute</h2>\n<table><tr><th>time</th><th>balls</th><th>dollars</th><th>GC</th>"
            "<th>lottery</th><th>super bonus</th></tr>\n";
    // The table takes the thinned samples, while the plots above use the full list.
    for (const Sample& s : Minutes(*this)) {
        page << "<tr><td>" << MinuteLabel(s.seconds) << "</td><td>" << s.balls << "</td><td>" << Dollars(s.dollars)
             << "</td><td>" << s.gc << "</td><td>" << s.lottery << "</td><td>" << s.superBonus << "</td></tr>\n";
    }
    page << "</table>\n</body></html>\n";
    return page.str();
}

} // namespace app
