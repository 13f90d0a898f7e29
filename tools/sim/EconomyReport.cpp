/*
 * Turns the session folders of a batch into one HTML page and two CSV tables. The constructor does
 * all the reading: each session ends up either as a failure or as a map of figures plus a path of
 * sampled balances, both kept by variant and seed. The const methods then compute from those maps
 * on demand, so nothing is cached and they can be called in any order. Figures() ties the parts
 * together, as its keys pick the values that SpreadOf and DifferenceOf gather, and its order sets
 * the rows and columns of each output. Keeping the seed as the map key is what lets variants be
 * compared pair by pair.
 */
#include "tools/sim/EconomyReport.h"

#include "engine/base/HtmlText.h"
#include "tools/sim/SessionRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sim {
namespace {

/// One colour per variant, the first being the reference.
const char* kColours[] = {"#4e79a7", "#e15759", "#59a14f", "#f28e2b", "#b07aa1", "#76b7b2"};

// The colours repeat after six variants, so variant 6 is drawn like variant 0. Plots, legend and
// variant table all take their colour from here, which keeps a variant recognisable across the
// page.
const char* Colour(size_t variant) {
    return kColours[variant % std::size(kColours)];
}

/// A CSV cell: quoted when it holds a separator, a quote or a line break.
std::string Cell(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted cell is doubled, as CSV readers expect: a"b becomes "a""b".
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

std::string Fixed(double value, int decimals) {
    // snprintf cuts the text at 63 characters plus the terminator, so a huge value is shortened
    // and cannot overrun the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

/// A value with its unit, to a sensible precision.
std::string Told(double value, const std::string& unit) {
    // Small values and percentages keep one decimal, larger counts none: 42.26 gives 42.3 and
    // 1234.6 gives 1235. Dollars ignore this choice and take two decimals below.
    const int decimals = unit == "$" || unit == "%" || std::fabs(value) < 100.0 ? 1 : 0;
    if (unit == "$") {
        // The sign goes before the dollar sign and the digits come from the absolute value, so
        // -3.5 reads -$3.50 and not $-3.50.
        return (value < 0 ? "-$" : "$") + Fixed(std::fabs(value), 2);
    }
    return Fixed(value, decimals) + unit;
}

// Adds only the plus sign, since Told already writes the minus. Zero counts as positive and reads
// +0.0.
std::string Signed(double value, const std::string& unit) {
    return (value >= 0 ? "+" : "") + Told(value, unit);
}

/// The q-quantile of sorted values, interpolated between neighbours.
double Quantile(const std::vector<double>& sorted, double q) {
    // Without this return, size() - 1 would wrap round to a huge index for an empty vector.
    if (sorted.empty()) {
        return 0.0;
    }
    // The position is fractional, counted from 0 to the last index. For 10, 20, 30, 40 and q =
    // 0.25 it is 0.75, so the result lies three quarters of the way from 10 to 20, which is 17.5.
    const double at = q * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    // At q = 1, or with a single value, there is no upper neighbour, so the last value stands in
    // for it.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// Takes the values by copy because it sorts them, which Quantile requires. With no values all
// fields stay 0, so callers have to look at n to tell "no data" from a real zero.
EconomyReport::Spread SpreadOfValues(std::vector<double> values) {
    EconomyReport::Spread s;
    s.n = values.size();
    if (values.empty()) {
        return s;
    }
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (double v : values) {
        sum += v;
    }
    s.mean = sum / static_cast<double>(values.size());
    s.p5 = Quantile(values, 0.05);
    s.p25 = Quantile(values, 0.25);
    s.p50 = Quantile(values, 0.5);
    s.p75 = Quantile(values, 0.75);
    s.p95 = Quantile(values, 0.95);
    return s;
}

/// The sum of the numbers of a JSON object's members, or of its members' `field`.
double SumOf(const nlohmann::json& object, const char* field = nullptr) {
    double sum = 0.0;
    if (!object.is_object()) {
        return 0.0;
    }
    for (const auto& [key, value] : object.items()) {
        // With a field given, a member that is an object contributes that field, and a plain
        // number still contributes itself. With field "count", {"a": 2, "b": {"count": 3}} sums to
        // 5; without a field, b is not a number and the sum is 2.
        const nlohmann::json& v =
            field != nullptr && value.is_object() ? value.value(field, nlohmann::json()) : value;
        sum += v.is_number() ? v.get<double>() : 0.0;
    }
    return sum;
}

// A missing path and a value that is not a number both read as 0, so a report lacking a counter
// still yields a figure.
double Get(const nlohmann::json& j, const nlohmann::json::json_pointer& at) {
    return j.contains(at) && j.at(at).is_number() ? j.at(at).get<double>() : 0.0;
}

/// The report's figures of one session's report.json; the first zero-ball minute is absent for a session
/// whose balls never ran out.
std::map<std::string, double> FiguresOf(const nlohmann::json& j) {
    using P = nlohmann::json::json_pointer;
    // Expects j to be a JSON object, which the constructor checks before calling. The keys written
    // here have to match those in Figures(), because a figure is looked up by that text alone.
    std::map<std::string, double> f;
    const nlohmann::json& samples = j.value("samples", nlohmann::json::array());
    // The end balances come from the last sample. Without samples an empty object takes its place,
    // and Get then turns each of them into 0.
    const nlohmann::json end = samples.empty() ? nlohmann::json::object() : samples.back();
    f["endDollars"] = Get(end, P("/dollarsCents")) / 100.0;
    f["dollarsWon"] = Get(j, P("/dollarsWonCents")) / 100.0;
    f["endBalls"] = Get(end, P("/balls"));
    f["endGc"] = Get(end, P("/gc"));
    f["endLottery"] = Get(end, P("/lottery"));
    f["drops"] = Get(j, P("/drops"));
    double hits = 0.0;
    for (const nlohmann::json& h : j.value("boxHits", nlohmann::json::array())) {
        hits += h.is_number() ? h.get<double>() : 0.0;
    }
    f["boxHits"] = hits;
    f["slotSpins"] = Get(j, P("/slotSpins"));
    // The rate is a percentage, so 3 wins in 12 spins give 25. Without spins it is set to 0 to
    // avoid dividing by zero, and such a session still counts in the spread.
    f["slotWinRate"] = f["slotSpins"] > 0 ? 100.0 * Get(j, P("/slotWins")) / f["slotSpins"] : 0.0;
    f["wheelYellow"] = Get(j, P("/wheelPrizes/yellow/count"));
    f["wheelGreen"] = Get(j, P("/wheelPrizes/green/count"));
    f["wheelBlue"] = Get(j, P("/wheelPrizes/blue/count"));
    f["modeBoost"] = Get(j, P("/modeStarts/boost"));
    f["modeJackpot"] = Get(j, P("/modeStarts/jackpot"));
    f["modePartyTime"] = Get(j, P("/modeStarts/party time"));
    f["offersTaken"] = SumOf(j.value("offersTaken", nlohmann::json::object()));
    f["advertSeconds"] = Get(j, P("/advertSeconds"));
    f["zeroBallSeconds"] = Get(j, P("/zeroBallSeconds"));
    // The key is left out here instead of being set to 0, since 0 would mean the balls ran out at
    // once. SpreadOf and DifferenceOf skip sessions that lack a key, so this figure can rest on
    // fewer sessions than the others.
    if (j.contains("firstZeroBallSeconds") && j["firstZeroBallSeconds"].is_number()) {
        f["firstZeroBallMinute"] = j["firstZeroBallSeconds"].get<double>() / 60.0;
    }
    return f;
}

/// A row of horizontal box plots, one per variant on a shared axis: whiskers 5–95 %, box 25–75 %, the
/// median as a bar, the mean as a dot.
std::string BoxPlots(const std::vector<EconomyReport::Spread>& spreads, const std::vector<std::string>& names,
                     const std::string& unit) {
    // Sizes are in SVG units. The margins leave 420 - 96 - 30 = 294 for the plot, with names in
    // the left margin, and two variants give a height of 2 * 22 + 24 = 68 including the axis
    // labels.
    const double width = 420.0;
    const double left = 96.0;
    const double right = 30.0;
    const double row = 22.0;
    const double height = row * static_cast<double>(spreads.size()) + 24.0;
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    for (const auto& s : spreads) {
        if (s.n == 0) {
            continue;
        }
        // The first variant with data sets both ends of the axis. Starting from the initial zeros
        // would drag 0 into each axis and squeeze figures that lie far from it.
        low = any ? std::min(low, s.p5) : s.p5;
        high = any ? std::max(high, s.p95) : s.p95;
        any = true;
    }
    // A range of no width would make the scale below divide by zero. If every session gave 5, the
    // axis runs from 4 to 6 and the plot sits in the middle; with no data it runs from -1 to 1.
    if (!any || high - low < 1e-9) {
        low -= 1.0;
        high += 1.0;
    }
    const auto x = [&](double v) { return left + (width - left - right) * (v - low) / (high - low); };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
    for (size_t k = 0; k < spreads.size(); ++k) {
        const auto& s = spreads[k];
        const double y = 6.0 + row * static_cast<double>(k);
        const double mid = y + row / 2.0 - 3.0;
        // The name is written before the check for data, so a variant without values keeps its
        // labelled row and the rows below stay matched to their colours.
        svg << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(mid + 4, 1)
            << "\" class=\"l\" text-anchor=\"end\">" << engine::HtmlText::Escape(names[k]) << "</text>\n";
        if (s.n == 0) {
            continue;
        }
        const char* c = Colour(k);
        // Later shapes cover earlier ones, so the order is whisker, box, median, mean. The box is
        // at least one unit wide, which keeps it visible when the quartiles coincide.
        svg << "<line x1=\"" << Fixed(x(s.p5), 1) << "\" y1=\"" << Fixed(mid, 1) << "\" x2=\""
            << Fixed(x(s.p95), 1) << "\" y2=\"" << Fixed(mid, 1) << "\" stroke=\"" << c << "\"/>\n"
            << "<rect x=\"" << Fixed(x(s.p25), 1) << "\" y=\"" << Fixed(mid - 6, 1) << "\" width=\""
            << Fixed(std::max(1.0, x(s.p75) - x(s.p25)), 1) << "\" height=\"12\" fill=\"" << c
            << "\" fill-opacity=\"0.35\" stroke=\"" << c << "\"/>\n"
            << "<line x1=\"" << Fixed(x(s.p50), 1) << "\" y1=\"" << Fixed(mid - 7, 1) << "\" x2=\""
            << Fixed(x(s.p50), 1) << "\" y2=\"" << Fixed(mid + 7, 1) << "\" stroke=\"" << c
            << "\" stroke-width=\"2.5\"/>\n"
            << "<circle cx=\"" << Fixed(x(s.mean), 1) << "\" cy=\"" << Fixed(mid, 1)
            << "\" r=\"2.5\" fill=\"#222\"/>\n";
    }
    const double axisY = height - 16.0;
    svg << "<line x1=\"" << left << "\" y1=\"" << axisY << "\" x2=\"" << width - right << "\" y2=\"" << axisY
        << "\" class=\"axis\"/>\n";
    // Five labels at the quarters of the axis. Their values are even divisions of the range, not
    // rounded numbers.
    for (int i = 0; i <= 4; ++i) {
        const double v = low + (high - low) * i / 4.0;
        svg << "<text x=\"" << Fixed(x(v), 1) << "\" y=\"" << axisY + 12
            << "\" class=\"l\" text-anchor=\"middle\">" << engine::HtmlText::Escape(Told(v, unit))
            << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

} // namespace

const std::vector<EconomyReport::Figure>& EconomyReport::Figures() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. To add
    // a figure, give it an entry here and write the same key in FiguresOf; a key found in no
    // session shows as "none" on the page.
    static const std::vector<Figure> kFigures = {
        {"dollarsWon", "dollars won", "$"},
        {"endDollars", "dollar balance at the end", "$"},
        {"endBalls", "balls at the end", ""},
        {"endGc", "GC at the end", ""},
        {"endLottery", "lottery points at the end", ""},
        {"drops", "drops", ""},
        {"boxHits", "box hits (all seven boxes)", ""},
        {"slotSpins", "slot spins", ""},
        {"slotWinRate", "slot win rate", "%"},
        {"wheelYellow", "wheel prizes, yellow (lottery)", ""},
        {"wheelGreen", "wheel prizes, green (dollars)", ""},
        {"wheelBlue", "wheel prizes, blue (GC)", ""},
        {"modeBoost", "boosts run", ""},
        {"modeJackpot", "jackpots run", ""},
        {"modePartyTime", "party times run", ""},
        {"offersTaken", "reward offers taken", ""},
        {"advertSeconds", "advert time (s)", ""},
        {"zeroBallSeconds", "time at 0 balls (s)", ""},
        {"firstZeroBallMinute", "minute the balls first ran out (sessions where they did)", ""},
    };
    return kFigures;
}

// Keeps a reference to the plan, not a copy, so the plan must outlive the report. Values and paths
// get one slot per variant up front, because each session's variant number is used as a direct
// index.
EconomyReport::EconomyReport(const BatchPlan& plan)
    : mPlan(plan), mValues(plan.variants.size()), mPaths(plan.variants.size()) {
    for (const BatchPlan::Session& session : plan.sessions) {
        const std::string dir = plan.SessionDir(session);
        const BatchPlan::Variant& variant = plan.variants[session.variant];
        const std::optional<SessionRunner::Outcome> outcome = SessionRunner::ReadResult(dir);
        // The cause doubles as the verdict: any text left in it after the checks below sends the
        // session to the failures, and empty text lets its figures in.
        std::string cause = !outcome ? "never played (its task or the batch was stopped)" : outcome->cause;
        nlohmann::json report;
        if (outcome && outcome->ok) {
            std::ifstream file(dir + "/report.json");
            // Parsing runs with exceptions off, so a missing or malformed file gives a discarded
            // value. That is not an object, and the session is then listed as a failure instead of
            // ending the whole report.
            report = nlohmann::json::parse(file, nullptr, false);
            cause = report.is_object() ? "" : "its report.json cannot be read";
        }
        if (!cause.empty()) {
            mFailures.push_back(Failure{variant.name, session.seed, cause, dir + "/output.log"});
            continue;
        }
        mValues[session.variant][session.seed] = FiguresOf(report);
        // Processor time and game time grow together or not at all. Counting the game time of an
        // unmeasured session would make the average cost look lower than it is.
        if (outcome->cpuSeconds > 0.0) {
            mCpuSeconds += outcome->cpuSeconds;
            mMeasuredGameSeconds += plan.seconds;
        }
        // The entry is created even when there are no samples. Such a session still counts as
        // played, but adds nothing to the balance bands.
        auto& path = mPaths[session.variant][session.seed];
        for (const nlohmann::json& s : report.value("samples", nlohmann::json::array())) {
            if (s.is_object()) {
                // The array order is dollars, balls, GC, lottery points, and BalanceBands relies
                // on it for its titles and units. Cents become dollars here, so 12345 is stored as
                // 123.45.
                path.emplace_back(s.value("seconds", 0.0),
                                  std::array<double, kBalances>{s.value("dollarsCents", 0.0) / 100.0,
                                                                s.value("balls", 0.0), s.value("gc", 0.0),
                                                                s.value("lottery", 0.0)});
            }
        }
    }
}

double EconomyReport::CpuSecondsPerGameHour() const {
    // This weighs sessions by their game time. Two sessions of 3600 game seconds that used 20 and
    // 40 processor seconds give 60 / 7200 * 3600 = 30.
    return mMeasuredGameSeconds > 0.0 ? mCpuSeconds / mMeasuredGameSeconds * 3600.0 : 0.0;
}

size_t EconomyReport::Played() const {
    size_t n = 0;
    for (const auto& v : mValues) {
        n += v.size();
    }
    return n;
}

// The variant must be a valid index, as it is not checked. A session without the key is passed
// over, so n can be smaller than the number of sessions played.
EconomyReport::Spread EconomyReport::SpreadOf(size_t variant, const std::string& key) const {
    std::vector<double> values;
    for (const auto& [seed, figures] : mValues[variant]) {
        if (auto it = figures.find(key); it != figures.end()) {
            values.push_back(it->second);
        }
    }
    return SpreadOfValues(values);
}

double EconomyReport::TQuantile975(size_t df) {
    static const double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                    2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                    2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    // Zero degrees of freedom means a single observation, which has no interval; it would also
    // index before the start of the table.
    if (df == 0) {
        return std::nan("");
    }
    if (df <= std::size(kTable)) {
        // The table starts at one degree of freedom, hence the shift by one: ten paired seeds have
        // 9 degrees and read entry 8, which is 2.262.
        return kTable[df - 1];
    }
    // Past 30 degrees of freedom the Cornish-Fisher expansion around the normal quantile is exact to 1e-4.
    const double z = 1.959964;
    // For 60 degrees of freedom the two corrections add about 0.0395 and 0.0008 to the normal
    // quantile, giving about 2.0003.
    const double n = static_cast<double>(df);
    return z + (z * z * z + z) / (4.0 * n) +
           (5.0 * std::pow(z, 5) + 16.0 * z * z * z + 3.0 * z) / (96.0 * n * n);
}

EconomyReport::Difference EconomyReport::DifferenceOf(size_t variant, const std::string& key) const {
    std::vector<double> differences;
    for (const auto& [seed, figures] : mValues[variant]) {
        // Only seeds found in both variants count. Subtracting within a seed removes the luck the
        // two sessions share, which comparing two separate means would leave in the interval.
        const auto base = mValues[0].find(seed);
        if (base == mValues[0].end()) {
            continue;
        }
        const auto a = figures.find(key);
        const auto b = base->second.find(key);
        if (a != figures.end() && b != base->second.end()) {
            differences.push_back(a->second - b->second);
        }
    }
    Difference d;
    d.n = differences.size();
    if (d.n == 0) {
        return d;
    }
    double sum = 0.0;
    for (double v : differences) {
        sum += v;
    }
    d.mean = sum / static_cast<double>(d.n);
    // One difference has a mean but no measurable scatter, so both bounds become NaN. Html tests n
    // before using them, while Csv writes them as they are.
    if (d.n < 2) {
        d.low = d.high = std::nan("");
        return d;
    }
    double squares = 0.0;
    for (double v : differences) {
        squares += (v - d.mean) * (v - d.mean);
    }
    // The sample variance divides by n - 1, and dividing by n again gives the variance of the
    // mean. Differences 1, 2, 3 have mean 2 and standard error 0.577; times 4.303 for 2 degrees of
    // freedom, the interval runs from about -0.48 to 4.48.
    const double se = std::sqrt(squares / static_cast<double>(d.n - 1) / static_cast<double>(d.n));
    const double half = TQuantile975(d.n - 1) * se;
    d.low = d.mean - half;
    d.high = d.mean + half;
    return d;
}

std::string EconomyReport::Html() const {
    // Indexed like the plan's variants, so a single number picks the name, the colour and the
    // values throughout the page.
    std::vector<std::string> names;
    for (const auto& v : mPlan.variants) {
        names.push_back(v.name);
    }
    std::ostringstream page;
    page
        << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        << "<title>Velmoor economy across seeds</title>\n"
        << "<style>body{font-family:DejaVu Sans,Verdana,sans-serif;margin:24px;color:#222;background:#fbf8f1}"
           "h1{font-size:20px}h2{font-size:16px}table{border-collapse:collapse;margin:12px 0}"
           "td,th{border:1px solid #ccc;padding:3px 8px;text-align:left;vertical-align:middle}"
           "th{background:#efe8d8}td.n{text-align:right}svg{display:block;background:#fff}"
           "svg text{fill:#222}.l{font-size:11px}.t{font-size:13px;font-weight:bold}"
           ".axis{stroke:#666;stroke-width:1}.grid{stroke:#e4e4e4;stroke-width:1}"
           ".moved{color:#a31515;font-weight:bold}.noise{color:#666}.charts{display:flex;flex-wrap:wrap;gap:"
           "12px}</style>\n</head><body>\n";
    // Relies on the plan holding each seed once for every variant: 40 sessions over 2 variants are
    // 20 seeds. Failed sessions are included, as this describes what was planned.
    size_t seeds = mPlan.variants.empty() ? 0 : mPlan.sessions.size() / mPlan.variants.size();
    page << "<h1>Velmoor economy across seeds</h1>\n<p>" << seeds << " seeds &times; "
         << mPlan.variants.size() << " table variant(s) &times; " << Fixed(mPlan.seconds / 3600.0, 2)
         << " game hours: " << Played() << " sessions played, " << mFailures.size() << " failed.";
    // With no measured session the average is 0, and the sentence is dropped instead of claiming a
    // cost of nothing.
    if (CpuSecondsPerGameHour() > 0.0) {
        page << " A game hour took " << Fixed(CpuSecondsPerGameHour(), 0) << " processor seconds.";
    }
    page << "</p>\n<table><tr><th>variant</th><th>tables</th><th>sessions played</th></tr>\n";
    for (size_t v = 0; v < mPlan.variants.size(); ++v) {
        page << "<tr><td><span style=\"color:" << Colour(v) << "\">&#9632;</span> "
             << engine::HtmlText::Escape(names[v]) << "</td><td>"
             << engine::HtmlText::Escape(mPlan.variants[v].tables) << "</td><td class=\"n\">"
             << mValues[v].size() << "</td></tr>\n";
    }
    page << "</table>\n";
    if (!mFailures.empty()) {
        page << "<h2>Sessions that did not play</h2>\n<table><tr><th>variant</th><th>seed</th><th>cause</th>"
             << "<th>log</th></tr>\n";
        for (const Failure& f : mFailures) {
            page << "<tr><td>" << engine::HtmlText::Escape(f.variant) << "</td><td class=\"n\">" << f.seed
                 << "</td><td>" << engine::HtmlText::Escape(f.cause) << "</td><td>"
                 << engine::HtmlText::Escape(f.log) << "</td></tr>\n";
        }
        page << "</table>\n";
    }
    page << "<h2>Figures across seeds</h2>\n<p>Whiskers 5&ndash;95 %, box 25&ndash;75 %, bar the median, dot "
            "the "
            "mean.";
    if (mPlan.variants.size() > 1) {
        page << " The difference is each variant's mean minus " << engine::HtmlText::Escape(names[0])
             << "'s over the seeds both played, with its 95 % interval (Student's t on the per-seed "
                "differences); "
                "an interval that holds 0 is noise.";
    }
    page << "</p>\n<table><tr><th>figure</th><th>spread</th><th>median [25&ndash;75 %] (5&ndash;95 %)</th>";
    if (mPlan.variants.size() > 1) {
        page << "<th>difference (95 % interval)</th>";
    }
    page << "</tr>\n";
    for (const Figure& figure : Figures()) {
        std::vector<Spread> spreads;
        for (size_t v = 0; v < mPlan.variants.size(); ++v) {
            // One spread per variant is kept even when it is empty, because BoxPlots and the text
            // column both match spreads to names by position.
            spreads.push_back(SpreadOf(v, figure.key));
        }
        page << "<tr><th>" << engine::HtmlText::Escape(figure.title) << "</th><td>"
             << BoxPlots(spreads, names, figure.unit) << "</td><td>";
        for (size_t v = 0; v < spreads.size(); ++v) {
            const Spread& s = spreads[v];
            page << (v == 0 ? "" : "<br>") << engine::HtmlText::Escape(names[v]) << ": "
                 << (s.n == 0 ? std::string("none")
                              : engine::HtmlText::Escape(
                                    Told(s.p50, figure.unit) + " [" + Told(s.p25, figure.unit) + " – " +
                                    Told(s.p75, figure.unit) + "] (" + Told(s.p5, figure.unit) + " – " +
                                    Told(s.p95, figure.unit) + ")"));
        }
        page << "</td>";
        if (mPlan.variants.size() > 1) {
            page << "<td>";
            // Starts at 1 because variant 0 is the reference, and its difference from itself would
            // be 0 for each seed.
            for (size_t v = 1; v < mPlan.variants.size(); ++v) {
                const Difference d = DifferenceOf(v, figure.key);
                // A change counts as moved only when the whole interval lies on one side of 0. An
                // interval from -0.48 to 4.48 is noise, one from 0.3 to 4.1 is not.
                const bool moved = d.n >= 2 && (d.low > 0.0 || d.high < 0.0);
                page << (v == 1 ? "" : "<br>") << engine::HtmlText::Escape(names[v]) << ": ";
                if (d.n < 2) {
                    page << "too few seeds";
                } else {
                    page << "<span class=\"" << (moved ? "moved" : "noise") << "\">"
                         << engine::HtmlText::Escape(Signed(d.mean, figure.unit) + " (" +
                                                     Signed(d.low, figure.unit) + " … " +
                                                     Signed(d.high, figure.unit) + ")")
                         << "</span>";
                }
            }
            page << "</td>";
        }
        page << "</tr>\n";
    }
    page << "</table>\n<h2>Balances over time</h2>\n<div class=\"charts\">\n";
    for (size_t balance = 0; balance < kBalances; ++balance) {
        page << BalanceBands(balance);
    }
    page << "</div>\n</body></html>\n";
    return page.str();
}

std::string EconomyReport::BalanceBands(size_t balance) const {
    static const char* kTitles[kBalances] = {"Dollar balance", "Balls held", "GC balance", "Lottery points"};
    // Index 0 is the dollar balance in the order stored by the constructor; the other three are
    // plain counts.
    const std::string unit = balance == 0 ? "$" : "";
    const double width = 600.0;
    const double height = 260.0;
    const double left = 70.0;
    const double right = 120.0;
    const double top = 30.0;
    const double bottom = 40.0;
    // Per variant, per sample step: the seeds' balances at that step.
    struct Band {
        // Both vectors grow together, so times[i] always belongs to values[i].
        std::vector<double> times;
        std::vector<std::vector<double>> values;
    };
    std::vector<Band> bands(mPaths.size());
    // These starting values keep both axes from having no length, which would divide by zero
    // below. They also keep 0 and 1 within the value axis, so a balance that stays at 0 is drawn
    // on the bottom line.
    double tMax = 1.0;
    double vMin = 0.0;
    double vMax = 1.0;
    for (size_t v = 0; v < mPaths.size(); ++v) {
        for (const auto& [seed, path] : mPaths[v]) {
            for (size_t i = 0; i < path.size(); ++i) {
                // Samples are matched by their position in the path, not by their time. The first
                // seed to reach a step supplies its time, and a shorter path simply adds no value
                // to the later steps, where the band then rests on fewer seeds.
                if (bands[v].times.size() <= i) {
                    bands[v].times.push_back(path[i].first);
                    bands[v].values.emplace_back();
                }
                bands[v].values[i].push_back(path[i].second[balance]);
            }
        }
        for (size_t i = 0; i < bands[v].times.size(); ++i) {
            // Sorted once here, after all seeds are in, because Quantile needs sorted values and
            // the polygons and the median line below read the same vectors again.
            std::sort(bands[v].values[i].begin(), bands[v].values[i].end());
            tMax = std::max(tMax, bands[v].times[i]);
            vMin = std::min(vMin, Quantile(bands[v].values[i], 0.05));
            vMax = std::max(vMax, Quantile(bands[v].values[i], 0.95));
        }
    }
    const auto x = [&](double t) { return left + (width - left - right) * t / tMax; };
    // SVG counts y downwards, so the scale is flipped: the highest value lands at 30 and the
    // lowest at 260 - 40 = 220.
    const auto y = [&](double v) {
        return top + (height - top - bottom) * (1.0 - (v - vMin) / (vMax - vMin));
    };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n<text x=\"" << left
        << "\" y=\"18\" class=\"t\">" << kTitles[balance] << "</text>\n";
    for (int i = 0; i <= 4; ++i) {
        const double v = vMin + (vMax - vMin) * i / 4.0;
        svg << "<line x1=\"" << left << "\" y1=\"" << Fixed(y(v), 1) << "\" x2=\"" << width - right
            << "\" y2=\"" << Fixed(y(v), 1) << "\" class=\"grid\"/><text x=\"" << left - 6 << "\" y=\""
            << Fixed(y(v) + 4, 1) << "\" class=\"l\" text-anchor=\"end\">" << Told(v, unit) << "</text>\n";
        // Times are stored in seconds and labelled in minutes: an hour gives 0, 15, 30, 45 and 60.
        // Runs shorter than ten minutes get a decimal, since whole minutes would repeat or mislead
        // on so short an axis.
        const double t = tMax * i / 4.0;
        svg << "<text x=\"" << Fixed(x(t), 1) << "\" y=\"" << height - bottom + 16
            << "\" class=\"l\" text-anchor=\"middle\">" << Fixed(t / 60.0, tMax < 600.0 ? 1 : 0)
            << "</text>\n";
    }
    svg << "<text x=\"" << Fixed((left + width - right) / 2, 1) << "\" y=\"" << height - 6
        << "\" class=\"l\" text-anchor=\"middle\">game time (minutes)</text>\n";
    // Draws the area between two quantiles as one closed shape, running along the upper edge
    // forwards in time and back along the lower edge. Going forwards twice would make the outline
    // cross itself.
    const auto polygon = [&](const Band& band, double qLow, double qHigh, const char* colour,
                             double opacity) {
        std::string points;
        for (size_t i = 0; i < band.times.size(); ++i) {
            points += Fixed(x(band.times[i]), 1) + "," + Fixed(y(Quantile(band.values[i], qHigh)), 1) + " ";
        }
        // The index is tested before it is lowered, so the loop reaches 0 and stops there; an
        // unsigned counter compared with >= 0 would never end.
        for (size_t i = band.times.size(); i-- > 0;) {
            points += Fixed(x(band.times[i]), 1) + "," + Fixed(y(Quantile(band.values[i], qLow)), 1) + " ";
        }
        return "<polygon points=\"" + points + "\" fill=\"" + colour + "\" fill-opacity=\"" +
               Fixed(opacity, 2) + "\" stroke=\"none\"/>\n";
    };
    for (size_t v = 0; v < bands.size(); ++v) {
        const Band& band = bands[v];
        if (band.times.empty()) {
            continue;
        }
        // The wide band goes first, then the narrower one, and the median line last. The fills are
        // translucent, so the middle half looks darker and overlapping variants stay visible.
        svg << polygon(band, 0.05, 0.95, Colour(v), 0.12) << polygon(band, 0.25, 0.75, Colour(v), 0.25);
        svg << "<polyline fill=\"none\" stroke=\"" << Colour(v) << "\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < band.times.size(); ++i) {
            svg << (i == 0 ? "" : " ") << Fixed(x(band.times[i]), 1) << ","
                << Fixed(y(Quantile(band.values[i], 0.5)), 1);
        }
        svg << "\"/>\n";
        // The legend row follows the variant's number, 18 units apart from y = 38. A variant
        // without samples is skipped above and leaves its row blank.
        const double legendY = top + 18.0 * static_cast<double>(v) + 8.0;
        svg << "<rect x=\"" << width - right + 12 << "\" y=\"" << legendY - 9
            << "\" width=\"12\" height=\"12\" fill=\"" << Colour(v) << "\"/><text x=\"" << width - right + 30
            << "\" y=\"" << legendY + 1 << "\" class=\"l\">"
            << engine::HtmlText::Escape(mPlan.variants[v].name) << "</text>\n";
    }
    svg << "<text x=\"" << width - right + 12 << "\" y=\""
        << top + 18.0 * static_cast<double>(bands.size()) + 14
        << "\" class=\"l\">median, 25–75 %,</text><text x=\"" << width - right + 12 << "\" y=\""
        << top + 18.0 * static_cast<double>(bands.size()) + 28 << "\" class=\"l\">5–95 % of seeds</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

std::string EconomyReport::Csv() const {
    std::ostringstream csv;
    csv << "variant,figure,sessions,mean,p5,p25,median,p75,p95,difference_seeds,difference_mean,difference_"
           "low95,"
           "difference_high95\n";
    // One row per variant and figure, including figures without data. Those show 0 sessions and
    // zeros, so the sessions column has to be read along with the rest.
    for (size_t v = 0; v < mPlan.variants.size(); ++v) {
        for (const Figure& figure : Figures()) {
            const Spread s = SpreadOf(v, figure.key);
            csv << Cell(mPlan.variants[v].name) << "," << figure.key << "," << s.n << "," << s.mean << ","
                << s.p5 << "," << s.p25 << "," << s.p50 << "," << s.p75 << "," << s.p95;
            if (v > 0) {
                const Difference d = DifferenceOf(v, figure.key);
                csv << "," << d.n << "," << d.mean << "," << d.low << "," << d.high;
            } else {
                // The reference variant has no difference, so its four difference columns stay
                // empty and the row still matches the header.
                csv << ",,,,";
            }
            csv << "\n";
        }
    }
    return csv.str();
}

std::string EconomyReport::SessionsCsv() const {
    std::ostringstream csv;
    csv << "variant,seed,status,cause";
    for (const Figure& figure : Figures()) {
        csv << "," << figure.key;
    }
    csv << "\n";
    for (size_t v = 0; v < mPlan.variants.size(); ++v) {
        // The map is ordered by seed, so each variant's rows come out in rising seed order,
        // whatever order the plan listed them in.
        for (const auto& [seed, figures] : mValues[v]) {
            // The cause column stays empty for a played session: this text ends with a comma and
            // the first figure adds another.
            csv << Cell(mPlan.variants[v].name) << "," << seed << ",ok,";
            for (const Figure& figure : Figures()) {
                const auto it = figures.find(figure.key);
                csv << ",";
                // A missing figure leaves its cell empty, which a reader of the table can tell
                // apart from a measured 0.
                if (it != figures.end()) {
                    csv << it->second;
                }
            }
            csv << "\n";
        }
    }
    for (const Failure& f : mFailures) {
        // One comma per figure fills the row with empty cells, so failed sessions have as many
        // columns as played ones. They come after all played rows, in plan order.
        csv << Cell(f.variant) << "," << f.seed << ",failed," << Cell(f.cause)
            << std::string(Figures().size(), ',') << "\n";
    }
    return csv.str();
}

} // namespace sim
