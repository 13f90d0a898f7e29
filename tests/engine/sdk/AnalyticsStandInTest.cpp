/*
 * Runs an analytics service on a real engine and compares what it accepts in memory with what it
 * writes to a file under the data directory. Control starts with the dependency check, whose
 * answer arrives through a call-back while the engine's clock runs. Events logged before an
 * Available answer, or after an unavailable one, leave no trace in that file. The data directory
 * is temporary, so each test begins with no event file.
 */
#include "engine/sdk/AnalyticsStandIn.h"

#include "engine/core/Engine.h"
#include "engine/sdk/TrackingSdks.h"
#include "tests/engine/sdk/ScopedSetting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using engine::AnalyticsStandIn;
using engine::DependencyStatus;

namespace {

// Expects one JSON object per line and keeps file order. A missing file gives an empty list, while
// a malformed line makes the parser throw and so fails the test.
std::vector<std::string> LoggedNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        names.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
    }
    return names;
}

} // namespace

TEST(AnalyticsStandInTest, EventsAreLoggedOnlyAfterTheCheckAnsweredAvailable) {
    testsupport::TempDir data;
    testsupport::LogCapture log;
    engine::Engine engine(engine::EngineOptions{data.Str(), "", 1});
    AnalyticsStandIn analytics(engine);
    analytics.SetRecording(true);
    std::optional<DependencyStatus> answer;
    analytics.CheckAndFixDependencies([&](DependencyStatus status) { answer = status; });
    // The check has been asked for but not answered, so this event is dropped with a warning and
    // must not turn up later in the list.
    analytics.LogEvent("too_early");
    engine.RunFor(0.3);
    EXPECT_FALSE(answer) << "the check takes half a second";
    // Brings the total to 0.6 seconds, just past the half second the check needs.
    engine.RunFor(0.3);
    ASSERT_EQ(answer, DependencyStatus::Available);
    EXPECT_TRUE(analytics.Ready());
    // Three of the five names are refused: one starts with a digit, one holds a space and one is
    // empty. That leaves the first and last to be logged.
    for (const char* name : {"game_start", "1st_event", "has space", "", "drop_ball_100"}) {
        analytics.LogEvent(name);
    }
    EXPECT_EQ(analytics.LoggedEvents(), (std::vector<std::string>{"game_start", "drop_ball_100"}));
    EXPECT_EQ(LoggedNames(data.Path() / "sdk" / "analytics_events.jsonl"), analytics.LoggedEvents());
    EXPECT_TRUE(log.Contains("\"too_early\" logged before the dependencies"));
    const auto warnings = log.Warnings();
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) {
                                return line.find("is not a valid event name") != std::string::npos;
                            }),
              3);
}

TEST(AnalyticsStandInTest, AnUnavailableAnswerKeepsTheServiceOff) {
    testsupport::TempDir data;
    // Set before the engine is built and declared ahead of it, so the setting outlasts the engine.
    testsupport::ScopedSetting status("sdk.analytics.dependencies", "unavailableMissing", "available");
    engine::Engine engine(engine::EngineOptions{data.Str(), "", 1});
    AnalyticsStandIn& analytics =
        dynamic_cast<AnalyticsStandIn&>(engine.Service<engine::TrackingSdks>().GetAnalytics());
    std::optional<DependencyStatus> answer;
    analytics.CheckAndFixDependencies([&](DependencyStatus s) { answer = s; });
    engine.RunFor(1.0);
    EXPECT_EQ(answer, DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(analytics.Ready());
    analytics.LogEvent("game_start");
    // Not even an empty file may be left behind, which shows the event was refused before the file
    // was opened.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "sdk" / "analytics_events.jsonl"));
}
