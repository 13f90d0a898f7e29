// The velmoor executable played headless against a development server that answers every request with one
// network fault: the game plays on, keeps what it stored, and sends no request more often than its code does.
#include "tests/integration/DevServerGameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>

namespace {

using devserver::FaultInjector;
using devserver::FaultKind;

// Short runs keep the table of faults quick; long enough for the game scene, its login and a notice retry.
constexpr int kGameSeconds = 20;
// The shortest time-out of the game's requests to this server (the tables' downloads), in seconds.
constexpr double kShortestTimeoutSeconds = 10.0;

const char* const kLogin = "/Prod/marketingActivity/init";
const char* const kActivities = "/Prod/marketingActivity/userActivities";
const char* const kMarquee = "/Prod/marketingActivity/marquee";
const char* const kBind = "/Prod/marketingActivity/simpleBind";
const char* const kTables[] = {"/config/config.txt", "/config/slot.txt", "/config/wheel.txt",
                               "/config/zodiac.txt"};

/// The game against the development server, with the advert and market addresses pointed at it too.
class NetworkFaultRunTest : public DevServerGameFixture {
protected:
    nlohmann::json MoreSettings(const std::string& base) const override {
        return {{"marketUrl", base}, {"adFileServerUrl", base + "/ads/"}};
    }

    /// Autoplays kGameSeconds headless with `seed`.
    testsupport::CommandResult Play(int seed) {
        return Run("--autoplay --seconds " + std::to_string(kGameSeconds) + " --seed " +
                   std::to_string(seed));
    }

    /// Requests for each path the game asks this server for.
    std::map<std::string, int> Counts() const {
        std::map<std::string, int> counts;
        for (const char* path : {kLogin, kActivities, kMarquee, kBind}) {
            counts[path] = mServer->RequestCount(path);
        }
        for (const char* path : kTables) {
            counts[path] = mServer->RequestCount(path);
        }
        return counts;
    }
};

/// The count of the report's "drops: N" line; -1 when it has none.
int Drops(const std::string& report) {
    std::smatch match;
    return std::regex_search(report, match, std::regex("\ndrops: ([0-9]+)")) ? std::stoi(match[1]) : -1;
}

/// The wall-clock seconds of the whole run, from its last line; -1 when it has none.
double WallSeconds(const std::string& report) {
    std::smatch match;
    return std::regex_search(report, match, std::regex("([0-9.]+) s wall clock")) ? std::stod(match[1]) : -1;
}

} // namespace

TEST_F(NetworkFaultRunTest, TheGamePlaysOnThroughEveryFaultAndKeepsWhatItStored) {
    ASSERT_EQ(Play(1).status, 0);
    const std::string activityId = Stored("activityId");
    ASSERT_FALSE(activityId.empty()) << "a healthy run logs in and keeps the running activity";
    const std::string pushId = Stored("OneSingalPlayerId");
    ASSERT_FALSE(pushId.empty());

    for (const std::string word :
         {"refuse", "reset", "stall", "500", "truncated", "not-json", "huge", "redirect", "trickle"}) {
        SCOPED_TRACE(word);
        FaultKind kind = FaultKind::None;
        ASSERT_TRUE(FaultInjector::KindFromOption(word, kind));
        mServer->SetFault("/", {kind, 0});
        const std::map<std::string, int> before = Counts();

        const testsupport::CommandResult run = Play(2);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_GT(Drops(run.output), 0) << "the game plays on the shipped tables:\n" << run.output;
        // Held answers (stall, trickle) end by the requests' time-outs at the earliest: a run that is done
        // sooner had no frame wait for one.
        const double wall = WallSeconds(run.output);
        EXPECT_GE(wall, 0) << run.output;
        EXPECT_LT(wall, kShortestTimeoutSeconds) << "a frame waited on the network";
        EXPECT_EQ(Stored("activityId"), activityId) << "nothing kept is lost";
        EXPECT_EQ(Stored("OneSingalPlayerId"), pushId) << "kept to be bound at a later login";

        // Every request is sent once per start, but the notices, asked for again 5 s after a failure, and
        // the bindings, one per outside id.
        const std::map<std::string, int> after = Counts();
        for (const auto& [path, count] : after) {
            const int sent = count - before.at(path);
            EXPECT_LE(sent, path == kMarquee ? 1 + kGameSeconds / 5 : path == kBind ? 2 : 1) << path;
        }
        EXPECT_EQ(after.at(kLogin) - before.at(kLogin), 1) << "the login is tried";
        mServer->ClearFaults();
    }

    // With the server healthy again the next start logs in as before and binds the kept push id.
    const std::map<std::string, int> before = Counts();
    ASSERT_EQ(Play(3).status, 0);
    EXPECT_EQ(Counts().at(kLogin) - before.at(kLogin), 1);
    EXPECT_GE(Counts().at(kBind) - before.at(kBind), 1);
    EXPECT_EQ(Stored("activityId"), activityId);
}
