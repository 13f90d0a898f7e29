/*
 * Turns the figures of one SessionReport into text for a terminal, an HTML page and a JSON object.
 * Text and Html share Facts for the labelled lines and Minutes for the balance table, so a line
 * added in Facts appears in both; Json builds its own keys from the same members. Prizes run
 * through SumPrizes, and hands through HandCodes, IsWin and, for human readers, HandName. Html
 * alone draws: it copies the samples into charts, and Plot turns a chart into inline SVG that
 * relies on the style classes of the page.
 */
#include "app/SessionReport.h"

#include "engine/base/HtmlText.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/ui/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

namespace app {
namespace {

// Indexed by wheel colour, in the same order as the slots of SumPrizes.
const char* kColourNames[3] = {"yellow", "green", "blue"};
// Indexed like Tally::modeStarts; the order here decides which count gets which name.
const char* kModeNames[3] = {"boost", "jackpot", "party time"};

// Takes cents: 1250 is passed on as 12.5.
std::string Dollars(long long cents) {
    return "$" + NumberText::TwoDecimals(static_cast<double>(cents) / 100.0);
}

// The unit of `amount` depends on `kind`: cents for DOLLAR, whole units otherwise. Kinds without a
// case of their own are told as lottery points.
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

// The amount keeps the unit of the prizes added, so a sum makes sense only within one kind.
struct PrizeSum {
    int count = 0;
    long long amount = 0;
};

/// Prize counts and sums by wheel colour (0..2) or, for slots, by kind (INTEGRAL, DOLLAR, GC).
std::array<PrizeSum, 3> SumPrizes(const PlayLog::Tally& tally, PlayLog::PrizeSource source) {
    // The braces set the sums to zero, so a colour or kind without prizes is reported as 0.
    std::array<PrizeSum, 3> sums{};
    for (const PlayLog::Prize& p : tally.prizes) {
        if (p.source != source) {
            continue;
        }
        const int slot = source == PlayLog::PrizeSource::Wheel ? p.colour : static_cast<int>(p.kind);
        // The slot indexes a three-element array; prizes with a colour or kind outside 0..2 are
        // left out of the sums.
        if (slot < 0 || slot > 2) {
            continue;
        }
        sums[static_cast<size_t>(slot)].count++;
        sums[static_cast<size_t>(slot)].amount += p.amount;
    }
    return sums;
}

/// The passes of `box` in a count by counter; a box never passed may lie beyond its end.
int HitsOf(const std::vector<int>& hits, const BoxTable::Box& box) {
    // A negative counter would turn into a huge index here and so read as 0 as well.
    const auto i = static_cast<size_t>(box.counter);
    return i < hits.size() ? hits[i] : 0;
}

/// Kind paid by each wheel colour.
Emun::AwardType ColourKind(int colour) {
    // Works because colours and award kinds are numbered alike: green is 1, and so is DOLLAR.
    // Reordering either one breaks the units in the wheel figures.
    return static_cast<Emun::AwardType>(colour);
}

/// Hands by how often they came, most frequent first, ties in code order.
std::vector<std::pair<std::string, int>> SortedHands(const PlayLog::Tally& tally) {
    std::vector<std::pair<std::string, int>> hands(tally.hands.begin(), tally.hands.end());
    // A stable sort keeps hands with equal counts in the order the tally lists them, so the text
    // does not vary between runs.
    std::stable_sort(hands.begin(), hands.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return hands;
}

/// The symbol codes of a hand ("8-8-8"); empty for text that is not one.
std::vector<int> HandCodes(const std::string& hand) {
    std::vector<int> codes;
    size_t start = 0;
    // The bound is inclusive so that the piece after a trailing dash is parsed too. For "8-8-8"
    // the pieces start at 0, 2 and 4; the last one ends at 5, start becomes 6, and the loop stops.
    while (start <= hand.size()) {
        // Without a further dash, find returns npos, which min cuts down to the end of the text.
        const size_t end = std::min(hand.find('-', start), hand.size());
        const std::optional<int> code = DownData::ParseInt(hand.substr(start, end - start));
        // One piece that is no number discards the codes read so far: callers get the whole hand
        // or nothing.
        if (!code) {
            return {};
        }
        codes.push_back(*code);
        start = end + 1;
    }
    return codes;
}

// A win is a hand of equal codes. The size test comes first because all_of is true for an empty
// list, which would make unreadable hands count as wins.
bool IsWin(const std::vector<int>& codes) {
    return codes.size() >= 2 && std::all_of(codes.begin(), codes.end(), [&](int c) { return c == codes[0]; });
}

/// What three of a symbol pay, by code (1 … 12).
const char* kSymbolPays[12] = {"dollars",     "dollars",     "lottery",     "lottery",
                               "GC",          "GC",          "zodiac ball", "jackpot time",
                               "small balls", "small balls", "big balls",   "big balls"};

/// A hand by the names of its symbols: each reel face shows the zodiac sign of its code (symbol 1 is
/// aries, in the order of the sign list); a win adds what it pays. Unknown codes keep their number.
std::string HandName(const std::string& hand) {
    const std::vector<int> codes = HandCodes(hand);
    // Text that does not parse as a hand is shown as it stands.
    if (codes.empty()) {
        return hand;
    }
    const auto& signs = GameConstData::ZodiacNameList;
    std::string name;
    for (int code : codes) {
        // Codes start at 1 and the sign list at 0, hence the shift by one; the test keeps 0,
        // negative and too large codes out of the list.
        const bool known = code >= 1 && code <= static_cast<int>(signs.size());
        name +=
            (name.empty() ? "" : "-") + (known ? signs[static_cast<size_t>(code - 1)] : std::to_string(code));
    }
    // The table of pays has its own bound of 12, whatever the length of the sign list.
    if (IsWin(codes) && codes[0] >= 1 && codes[0] <= 12) {
        name += std::string(" (") + kSymbolPays[codes[0] - 1] + ")";
    }
    return name;
}

// Rounds to whole seconds: 89.6 reads "90 s".
std::string Seconds(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f s", seconds);
    return text;
}

// One line of a chart. values[i] belongs to times[i] of the list given to Plot, so both must be
// filled in step. The colour goes into SVG attributes as it is and must be a colour SVG
// understands.
struct Series {
    std::string name;
    std::string colour;
    std::vector<double> values;
};

/// One chart of the page: a title, the unit its values are told in, and its lines.
struct Chart {
    std::string title;
    /// Formats a value of the vertical axis with its unit ("$50", "1.2k").
    std::string (*label)(double value);
    // With more than one line, Plot widens the right margin and draws a legend there.
    std::vector<Series> series;
};

/// A round step (1, 2 or 5 times a power of ten) that cuts `span` into about `parts` pieces.
double NiceStep(double span, int parts) {
    // The lower limit keeps log10 away from zero when the values are all the same.
    const double raw = std::max(span, 1e-9) / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first round step not below the raw one, so there are at most about `parts` pieces.
    // A span of 950 in 4 parts gives raw 237.5 and power 100; 100 and 200 are too small, so the
    // step is 500.
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw) {
            return m * power;
        }
    }
    // Reached when raw lies above five powers: raw 700 has power 100, and 500 is too small, so the
    // step is 1000.
    return 10.0 * power;
}

/// A count as a person reads it on an axis: 950, 1.5k, 20k, 3M.
std::string CountLabel(double value) {
    char text[32];
    // The size alone picks the suffix, and the sign is kept: -2000 becomes "-2k".
    const double a = std::fabs(value);
    if (a >= 1e6) {
        std::snprintf(text, sizeof text, "%gM", value / 1e6);
    } else if (a >= 1e3) {
        std::snprintf(text, sizeof text, "%gk", value / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%g", value);
    }
    return text;
}

// Expects dollars, not cents; Html divides before it fills the chart.
std::string DollarLabel(double value) {
    return "$" + CountLabel(value);
}

/// A line chart of `chart` over `times` (game seconds) as inline SVG: ticks on both axes, the time in
/// minutes, the values in the chart's unit from 0 up, one legend entry per line.
std::string Plot(const Chart& chart, const std::vector<double>& times) {
    const double width = 640.0;
    const double height = 220.0;
    const double left = 64.0;
    const double right = chart.series.size() > 1 ? 110.0 : 20.0;
    const double top = 28.0;
    const double bottom = 40.0;
    // Both limits start at 0, so zero is always on the axis; negative values extend it downwards.
    double maxValue = 0.0;
    double minValue = 0.0;
    for (const Series& s : chart.series) {
        for (double v : s.values) {
            maxValue = std::max(maxValue, v);
            minValue = std::min(minValue, v);
        }
    }
    // Every balance counts whole units (a dollar at the least on the dollar axis): no step below one.
    const double valueStep = std::max(1.0, NiceStep(maxValue - minValue, 4));
    // Widens the range outwards to whole steps. Values from -30 to 100 span 130, which gives a
    // step of 50 and an axis from -50 to 100.
    minValue = std::floor(minValue / valueStep) * valueStep;
    // At least one step of height remains even when the values are all 0 (the axis then runs from
    // 0 to 1), so that `y` never divides by zero.
    maxValue = std::max(minValue + valueStep, std::ceil(maxValue / valueStep) * valueStep);
    // A run of no length still gets ten seconds of axis, which keeps `x` from dividing by zero;
    // with no samples the axis shows one minute.
    const double minutes = times.empty() ? 1.0 : std::max(1.0 / 6.0, times.back() / 60.0);
    const double timeStep = NiceStep(minutes, 6);
    const auto x = [&](double seconds) { return left + (width - left - right) * seconds / 60.0 / minutes; };
    // SVG counts y downwards, so the share is turned round: minValue lands at 28 + 152 = 180,
    // maxValue at 28.
    const auto y = [&](double v) {
        return top + (height - top - bottom) * (1.0 - (v - minValue) / (maxValue - minValue));
    };
    std::ostringstream svg;
    // Shared scratch space for `at` and the points below. `at` returns a copy, so several calls
    // within one output expression do not overwrite each other.
    char number[64];
    const auto at = [&](double v) {
        std::snprintf(number, sizeof number, "%.1f", v);
        return std::string(number);
    };
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" role=\"img\" aria-label=\""
        << engine::HtmlText::Escape(chart.title) << "\">\n";
    svg << "<text x=\"" << left << "\" y=\"18\" class=\"t\">" << engine::HtmlText::Escape(chart.title)
        << "</text>\n";
    // The small allowance keeps the topmost line when repeated addition overshoots maxValue by a
    // rounding error.
    for (double v = minValue; v <= maxValue + valueStep * 1e-6; v += valueStep) {
        svg << "<line x1=\"" << left << "\" y1=\"" << at(y(v)) << "\" x2=\"" << width - right << "\" y2=\""
            << at(y(v)) << "\" class=\"grid\"/><text x=\"" << left - 6 << "\" y=\"" << at(y(v) + 4)
            << "\" class=\"l\" text-anchor=\"end\">" << engine::HtmlText::Escape(chart.label(v))
            << "</text>\n";
    }
    // The end of the time axis is not rounded up to a step, so the last tick may stand short of
    // the right edge. Ten minutes give a step of 2 and ticks from 0 to 10.
    for (double m = 0.0; m <= minutes + timeStep * 1e-6; m += timeStep) {
        const double px = x(m * 60.0);
        svg << "<line x1=\"" << at(px) << "\" y1=\"" << at(y(minValue)) << "\" x2=\"" << at(px) << "\" y2=\""
            << at(y(minValue) + 5) << "\" class=\"axis\"/><text x=\"" << at(px) << "\" y=\""
            << at(y(minValue) + 17) << "\" class=\"l\" text-anchor=\"middle\">" << CountLabel(m)
            << "</text>\n";
    }
    // The horizontal axis lies at the lowest value, which is below 0 when a balance went negative.
    // It comes after the grid so that it covers the lowest grid line.
    svg << "<line x1=\"" << left << "\" y1=\"" << at(y(minValue)) << "\" x2=\"" << width - right << "\" y2=\""
        << at(y(minValue)) << "\" class=\"axis\"/>\n";
    svg << "<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\"" << left << "\" y2=\"" << at(y(minValue))
        << "\" class=\"axis\"/>\n";
    svg << "<text x=\"" << at((left + width - right) / 2.0) << "\" y=\"" << height - 6
        << "\" class=\"l\" text-anchor=\"middle\">game time (minutes)</text>\n";
    for (size_t k = 0; k < chart.series.size(); ++k) {
        const Series& s = chart.series[k];
        svg << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"2\" points=\"";
        // Stops at the shorter of the two lists, so a line with missing values ends early instead
        // of reading past its end.
        for (size_t i = 0; i < s.values.size() && i < times.size(); ++i) {
            std::snprintf(number, sizeof number, "%s%.1f,%.1f", i == 0 ? "" : " ", x(times[i]),
                          y(s.values[i]));
            svg << number;
        }
        svg << "\"/>\n";
        if (chart.series.size() > 1) {
            // Entries stand 16 units apart: the first at 36, the second at 52.
            const double legendY = top + 16.0 * static_cast<double>(k) + 8.0;
            svg << "<rect x=\"" << width - right + 12 << "\" y=\"" << legendY - 9
                << "\" width=\"12\" height=\"12\" fill=\"" << s.colour << "\"/><text x=\""
                << width - right + 30 << "\" y=\"" << legendY + 1 << "\" class=\"l\">"
                << engine::HtmlText::Escape(s.name) << "</text>\n";
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

/// The facts both forms share, as (label, value) lines.
std::vector<std::pair<std::string, std::string>> Facts(const SessionReport& r) {
    // The order of the calls below is the order of the lines in both the text and the page.
    std::vector<std::pair<std::string, std::string>> facts;
    const PlayLog::Tally& t = r.tally;
    facts.emplace_back("drops", std::to_string(t.drops) +
                                    " (taps with no ball that opened the free-balls offer: " +
                                    std::to_string(r.emptyTaps) + ")");
    std::string boxes;
    // Goes by the box table rather than by the counts, so boxes that were never passed are listed
    // with 0.
    for (const BoxTable::Box& box : r.boxes.Boxes()) {
        boxes += (boxes.empty() ? "" : ", ") + box.tag + " " + std::to_string(HitsOf(t.boxHits, box));
    }
    facts.emplace_back("box hits", boxes);
    int wins = 0;
    std::string hands;
    int listed = 0;
    // The loop runs through every hand although only the twelve most frequent are named: the wins
    // must include the rest, and `listed` must end as the number of different hands. With 15
    // hands, 12 are named and "3 more hands" follows.
    for (const auto& [hand, count] : SortedHands(t)) {
        wins += IsWin(HandCodes(hand)) ? count : 0;
        if (listed++ < 12) {
            hands += (hands.empty() ? "" : ", ") + HandName(hand) + " x" + std::to_string(count);
        }
    }
    if (listed > 12) {
        hands += ", ... (" + std::to_string(listed - 12) + " more hands)";
    }
    facts.emplace_back("slot spins", std::to_string(t.spins) + ", of which won " + std::to_string(wins) +
                                         (hands.empty() ? "" : "; hands: " + hands));
    const auto wheel = SumPrizes(t, PlayLog::PrizeSource::Wheel);
    std::string wheelText;
    // The colour serves as index for the name, the sum and, through ColourKind, the unit of the
    // amount.
    for (int c = 0; c < 3; ++c) {
        wheelText += (c == 0 ? "" : ", ") + std::string(kColourNames[c]) + " " +
                     std::to_string(wheel[c].count) + " (" + Amount(ColourKind(c), wheel[c].amount) + ")";
    }
    facts.emplace_back("wheel prizes", wheelText);
    const auto slots = SumPrizes(t, PlayLog::PrizeSource::Slots);
    std::string slotText;
    // Here the index is the award kind itself, not a colour.
    for (int k = 0; k < 3; ++k) {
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
    facts.emplace_back("adverts shown", std::to_string(r.interstitialsShown) + " interstitials, " +
                                            std::to_string(r.rewardedShown) + " rewarded; " +
                                            Seconds(r.advertSeconds) + " on screen in all");
    char share[32];
    // A session of no length gives 0.0% instead of a division by zero.
    std::snprintf(share, sizeof share, "%.1f%%",
                  r.seconds > 0.0 ? 100.0 * r.zeroBallSeconds / r.seconds : 0.0);
    facts.emplace_back("time at 0 balls", Seconds(r.zeroBallSeconds) + " (" + share + " of play)");
    facts.emplace_back("super bonus payouts", std::to_string(r.superBonusPayouts) + " (lottery " +
                                                  std::to_string(r.superBonusPaid) + ")");
    // Without samples there is no last one to read, and the line is left out.
    if (!r.samples.empty()) {
        const SessionReport::Sample& end = r.samples.back();
        facts.emplace_back("balances at the end",
                           "balls " + std::to_string(end.balls) + ", dollars " + Dollars(end.dollars) +
                               ", GC " + std::to_string(end.gc) + ", lottery " + std::to_string(end.lottery) +
                               ", super bonus " + std::to_string(end.superBonus));
    }
    facts.emplace_back("balls on the table at the end", std::to_string(r.smallBallsOnTable) + " small, " +
                                                            std::to_string(r.bigBallsOnTable) + " big");
    facts.emplace_back("balls lost outside the ground", std::to_string(r.ballsLost));
    return facts;
}

/// The samples that fall on whole minutes, and the last one.
std::vector<SessionReport::Sample> Minutes(const SessionReport& r) {
    std::vector<SessionReport::Sample> minutes;
    // Zero as the first mark lets the first sample in.
    double next = 0.0;
    for (const SessionReport::Sample& s : r.samples) {
        // The allowance accepts a sample that rounding left just short of its minute, such as
        // 59.9999999.
        if (s.seconds + 1e-6 >= next) {
            minutes.push_back(s);
            // The next mark comes from the sample's own time, not from adding 60 to the old mark,
            // so a gap does not make several samples in a row qualify: after one at 125 s the mark
            // is 180. The allowance again counts 59.9999999 as minute 1, so the mark becomes 120.
            next = (static_cast<int>(s.seconds / 60.0 + 1e-6) + 1) * 60.0;
        }
    }
    // Adds the end of the session unless it was picked already. Comparing times exactly works
    // because the picked samples are copies.
    if (!r.samples.empty() && (minutes.empty() || minutes.back().seconds != r.samples.back().seconds)) {
        minutes.push_back(r.samples.back());
    }
    return minutes;
}

// The speed is game time over real time: 600 s played in 2.5 s gives 240. An unset wall time gives
// 0 rather than a division by zero.
std::string WallTime(const SessionReport& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f s (%.0f game seconds a second)", r.wallSeconds,
                  r.wallSeconds > 0.0 ? r.seconds / r.wallSeconds : 0.0);
    return text;
}

// Cuts fractions off instead of rounding: 125.9 s reads "2:05".
std::string MinuteLabel(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60,
                  static_cast<int>(seconds) % 60);
    return text;
}

} // namespace

std::string SessionReport::Text() const {
    std::ostringstream out;
    char head[160];
    // The cast matches %llu on platforms where uint64_t is another type of the same size.
    std::snprintf(head, sizeof head, "== velmoor autoplay session: seed %llu, %.0f s of play\n",
                  static_cast<unsigned long long>(seed), seconds);
    out << head;
    for (const auto& [label, value] : Facts(*this)) {
        out << label << ": " << value << "\n";
    }
    out << "balances once a minute:\n";
    char line[160];
    // The column widths must stay equal to those of the row format in the loop below, or the
    // headings drift off their columns.
    std::snprintf(line, sizeof line, "  %6s %6s %10s %7s %8s %12s\n", "time", "balls", "dollars", "GC",
                  "lottery", "super bonus");
    out << line;
    for (const Sample& s : Minutes(*this)) {
        std::snprintf(line, sizeof line, "  %6s %6d %10s %7d %8d %12d\n", MinuteLabel(s.seconds).c_str(),
                      s.balls, Dollars(s.dollars).c_str(), s.gc, s.lottery, s.superBonus);
        out << line;
    }
    // Last, on a line of its own: the one figure two runs of a seed do not share.
    out << "wall time: " << WallTime(*this) << "\n";
    return out.str();
}

std::string SessionReport::Html() const {
    std::ostringstream page;
    // The classes t, l, axis and grid are used by the SVG that Plot writes. The axis and grid
    // lines get their stroke from here alone and would not be drawn without it.
    page
        << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        << "<title>Velmoor autoplay session, seed " << seed << "</title>\n"
        << "<style>body{font-family:DejaVu Sans,Verdana,sans-serif;margin:24px;color:#222;background:#fbf8f1}"
           "h1{font-size:20px}h2{font-size:16px}table{border-collapse:collapse;margin:12px "
           "0}td,th{border:1px "
           "solid #ccc;padding:3px 8px;text-align:left}th{background:#efe8d8}td.n{text-align:right}"
           ".charts{display:flex;flex-wrap:wrap;gap:12px}svg{display:block;background:#fff;border:1px solid "
           "#ddd}"
           "svg text{fill:#222}.t{font-size:13px;font-weight:bold}.l{font-size:11px}"
           ".axis{stroke:#666;stroke-width:1}.grid{stroke:#e4e4e4;stroke-width:1}</style>\n</head><body>\n";
    char head[160];
    std::snprintf(head, sizeof head, "<h1>Velmoor autoplay session: seed %llu, %.0f s of play</h1>\n",
                  static_cast<unsigned long long>(seed), seconds);
    page << head << "<table>\n";
    for (const auto& [label, value] : Facts(*this)) {
        // Labels and values are plain text, shared with Text, so they are escaped here and not in
        // Facts.
        page << "<tr><th>" << engine::HtmlText::Escape(label) << "</th><td>"
             << engine::HtmlText::Escape(value) << "</td></tr>\n";
    }
    page << "<tr><th>wall time</th><td>" << engine::HtmlText::Escape(WallTime(*this))
         << "</td></tr>\n</table>\n";
    // One list of times serves all the charts, since they are drawn from the same samples.
    std::vector<double> times;
    // Each balance on its own scale: on one shared axis the smaller ones would lie flat.
    std::vector<Chart> balances = {
        {"Balls held", CountLabel, {{"balls", "#4e79a7", {}}}},
        {"Dollar balance", DollarLabel, {{"dollars", "#59a14f", {}}}},
        {"GC balance", CountLabel, {{"GC", "#4b5fc8", {}}}},
        {"Lottery points", CountLabel, {{"lottery", "#d4a017", {}}}},
        {"Super bonus", CountLabel, {{"super bonus", "#c2413a", {}}}},
    };
    // The box table gives each box a chart colour of its own.
    Chart boxes{"Box hits over time (cumulative)", CountLabel, {}};
    // The local chart hides the member of the same name, hence `this->`. The lines are added in
    // table order, which the loop over the samples relies on to match line i with box i.
    for (const BoxTable::Box& box : this->boxes.Boxes()) {
        boxes.series.push_back(Series{box.tag, box.chartColour, {}});
    }
    // Every pass adds one time and one value to each line, which keeps them in step for Plot. The
    // indexes into `balances` follow the order of the list above.
    for (const Sample& s : samples) {
        times.push_back(s.seconds);
        balances[0].series[0].values.push_back(s.balls);
        balances[1].series[0].values.push_back(s.dollars / 100.0);
        balances[2].series[0].values.push_back(s.gc);
        balances[3].series[0].values.push_back(s.lottery);
        balances[4].series[0].values.push_back(s.superBonus);
        for (size_t i = 0; i < boxes.series.size(); ++i) {
            boxes.series[i].values.push_back(HitsOf(s.boxHits, this->boxes.Boxes()[i]));
        }
    }
    page << "<h2>Balances</h2>\n<div class=\"charts\">\n";
    for (const Chart& chart : balances) {
        page << Plot(chart, times);
    }
    page << "</div>\n<h2>Box hits</h2>\n" << Plot(boxes, times);
    page << "<h2>Balances once a "
            "minute</h2>\n<table><tr><th>time</th><th>balls</th><th>dollars</th><th>GC</th>"
            "<th>lottery</th><th>super bonus</th></tr>\n";
    // The table is thinned to whole minutes, while the charts above use all the samples.
    for (const Sample& s : Minutes(*this)) {
        page << "<tr><td>" << MinuteLabel(s.seconds) << "</td><td class=\"n\">" << s.balls
             << "</td><td class=\"n\">" << Dollars(s.dollars) << "</td><td class=\"n\">" << s.gc
             << "</td><td class=\"n\">" << s.lottery << "</td><td class=\"n\">" << s.superBonus
             << "</td></tr>\n";
    }
    page << "</table>\n</body></html>\n";
    return page.str();
}

// Unlike the text and the page, this keeps raw values: hands by code, dollars in cents, samples
// unthinned. The library's default object sorts its keys, so the order of the assignments does not
// show in the output.
std::string SessionReport::Json() const {
    nlohmann::json out;
    out["seed"] = seed;
    out["seconds"] = seconds;
    out["drops"] = tally.drops;
    out["emptyTaps"] = emptyTaps;
    // A plain list by box counter, without the tags.
    out["boxHits"] = tally.boxHits;
    int wins = 0;
    // Starts as an empty object so that a session without spins gives {} and not null.
    nlohmann::json hands = nlohmann::json::object();
    for (const auto& [hand, count] : tally.hands) {
        wins += IsWin(HandCodes(hand)) ? count : 0;
        hands[hand] = count;
    }
    out["slotSpins"] = tally.spins;
    out["slotWins"] = wins;
    out["hands"] = hands;
    const auto wheel = SumPrizes(tally, PlayLog::PrizeSource::Wheel);
    const auto slots = SumPrizes(tally, PlayLog::PrizeSource::Slots);
    // Indexed by award kind, in the order SumPrizes uses for slots.
    const char* kKindNames[3] = {"lottery", "dollars", "GC"};
    // One index with two meanings: a colour for the wheel, an award kind for the slots.
    for (int i = 0; i < 3; ++i) {
        out["wheelPrizes"][kColourNames[i]] = {{"count", wheel[i].count}, {"amount", wheel[i].amount}};
        out["slotPrizes"][kKindNames[i]] = {{"count", slots[i].count}, {"amount", slots[i].amount}};
    }
    // Dollars are credited in cents by the wheel's green boxes and by slot wins.
    out["dollarsWonCents"] = wheel[static_cast<int>(Emun::AwardType::DOLLAR)].amount +
                             slots[static_cast<int>(Emun::AwardType::DOLLAR)].amount;
    for (int m = 0; m < 3; ++m) {
        out["modeStarts"][kModeNames[m]] = tally.modeStarts[static_cast<size_t>(m)];
    }
    out["offersTaken"] = nlohmann::json::object();
    for (const auto& [name, count] : offersTaken) {
        out["offersTaken"][name] = count;
    }
    out["zodiacClaims"] = zodiacClaims;
    out["interstitialsShown"] = interstitialsShown;
    out["rewardedShown"] = rewardedShown;
    out["advertSeconds"] = advertSeconds;
    out["zeroBallSeconds"] = zeroBallSeconds;
    // The first balance sample at no balls, to the sampling step; null when the balls never ran out.
    out["firstZeroBallSeconds"] = nullptr;
    // Stops at the first match, so later spells without balls do not replace it.
    for (const Sample& s : samples) {
        if (s.balls <= 0) {
            out["firstZeroBallSeconds"] = s.seconds;
            break;
        }
    }
    out["superBonusPayouts"] = superBonusPayouts;
    out["superBonusPaid"] = superBonusPaid;
    out["smallBallsOnTable"] = smallBallsOnTable;
    out["bigBallsOnTable"] = bigBallsOnTable;
    out["ballsLost"] = ballsLost;
    // An explicit array, so that a report without samples gives [] and not null.
    nlohmann::json rows = nlohmann::json::array();
    for (const Sample& s : samples) {
        // A list made up of pairs that begin with a string becomes an object in this library, so
        // each row has named fields.
        rows.push_back({{"seconds", s.seconds},
                        {"balls", s.balls},
                        {"dollarsCents", s.dollars},
                        {"gc", s.gc},
                        {"lottery", s.lottery},
                        {"superBonus", s.superBonus},
                        {"boxHits", s.boxHits}});
    }
    out["samples"] = rows;
    // Indented by one space a level, with a newline to end the last line.
    return out.dump(1) + "\n";
}

} // namespace app
