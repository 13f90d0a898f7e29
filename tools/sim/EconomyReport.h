#pragma once

#include "tools/sim/BatchPlan.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace sim {

/// The economy of a batch across seeds, per table variant: the spread (5th, 25th, 50th, 75th and 95th
/// percentiles) of each figure of the sessions' report.json, the dollar balance's path over time as a
/// band, and, from the second variant on, each figure's difference from the first variant with its 95 %
/// interval. The interval is Student's t on the per-seed differences of the seeds both variants played
/// (paired by seed), so a table change shows whether it moved the economy or only the noise. Sessions
/// that did not play are listed with their seed, cause and log, never left out silently.
class EconomyReport {
public:
    /// A figure read from every session.
    struct Figure {
        std::string key;
        std::string title;
        /// "$" for dollars, "%" for a share, "" for counts and seconds.
        std::string unit;
    };
    /// Where a figure of the batch stands.
    struct Spread {
        size_t n = 0;
        double mean = 0.0;
        double p5 = 0.0, p25 = 0.0, p50 = 0.0, p75 = 0.0, p95 = 0.0;
    };
    /// A variant's mean difference from the first variant over the seeds both played.
    struct Difference {
        size_t n = 0;
        double mean = 0.0;
        double low = 0.0;
        double high = 0.0;
    };
    struct Failure {
        std::string variant;
        uint64_t seed = 0;
        std::string cause;
        std::string log;
    };

    /// Reads every session of the plan from its folder.
    explicit EconomyReport(const BatchPlan& plan);

    /// The figures, in the order the report shows them.
    static const std::vector<Figure>& Figures();
    /// The spread of a figure over one variant's played sessions.
    Spread SpreadOf(size_t variant, const std::string& key) const;
    /// The difference of a variant from variant 0 in a figure.
    Difference DifferenceOf(size_t variant, const std::string& key) const;
    const std::vector<Failure>& Failures() const { return mFailures; }
    /// Sessions that played, over all variants.
    size_t Played() const;
    /// Processor seconds the played sessions used per game hour, on average; 0 when none was measured.
    double CpuSecondsPerGameHour() const;

    /// The page with inline SVG: no outside scripts, styles or pictures.
    std::string Html() const;
    /// The figures' spreads and differences, one line a variant and figure.
    std::string Csv() const;
    /// Every played session's figures, one line a session.
    std::string SessionsCsv() const;

    /// The 97.5 % quantile of Student's t with `df` degrees of freedom.
    static double TQuantile975(size_t df);

private:
    /// The balances sampled along a session: dollars, balls, GC and lottery points.
    static constexpr size_t kBalances = 4;
    /// One balance's path across seeds, a band per variant.
    std::string BalanceBands(size_t balance) const;

    const BatchPlan& mPlan;
    /// Per variant: seed -> figure key -> value.
    std::vector<std::map<uint64_t, std::map<std::string, double>>> mValues;
    /// Per variant, by seed: the game time of each sample and the balances then.
    std::vector<std::map<uint64_t, std::vector<std::pair<double, std::array<double, kBalances>>>>> mPaths;
    std::vector<Failure> mFailures;
    double mCpuSeconds = 0.0;
    double mMeasuredGameSeconds = 0.0;
};

} // namespace sim
