/*
 * Drives an attribution service through its init, start and send-event sequence and watches two
 * outputs: call-backs on a receiver object and files under the data directory. The conversion
 * answer comes back some engine time after the start, as JSON text on success or a fixed text on
 * failure. The install id and the fact of an earlier launch are kept on disk, so several tests
 * build a second engine on the same directory to see them again. Calls made out of order are
 * expected to log a message and change nothing.
 */
#include "engine/sdk/AttributionStandIn.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/AttributionReceiver.h"
#include "engine/sdk/TrackingSdks.h"
#include "tests/engine/sdk/ScopedSetting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

using engine::AttributionReceiver;
using engine::AttributionStandIn;

namespace {

/// An attribution stand-in on an engine, with a receiver object that keeps what arrives.
struct AttributionRig {
    explicit AttributionRig(const std::string& dataDir) : engine(engine::EngineOptions{dataDir, "", 1}) {
        auto standIn = std::make_unique<AttributionStandIn>(engine);
        attribution = standIn.get();
        attribution->SetRecording(true);
        engine.Service<engine::TrackingSdks>().SetAttribution(std::move(standIn));
        host = engine.CreateObject("AppsFlyerObject");
        auto* receiver = host->AddComponent<AttributionReceiver>();
        receiver->onConversionDataSuccess = [this](const std::string& data) { successes.push_back(data); };
        receiver->onConversionDataFail = [this](const std::string& error) { failures.push_back(error); };
    }

    // Declared first because the constructor's body needs a running engine for everything it sets
    // up.
    engine::Engine engine;
    AttributionStandIn* attribution = nullptr;
    engine::SceneObject* host = nullptr;
    std::vector<std::string> successes;
    std::vector<std::string> failures;
};

// Uses the ordered JSON type, which keeps keys as they stand in the file. The plain type sorts
// them, which would hide a change in the order of event values.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::ordered_json::parse(line));
    }
    return lines;
}

} // namespace

TEST(AttributionStandInTest, InstallIdIsKeptAcrossEnginesAndEventsAreReadableLines) {
    testsupport::TempDir data;
    std::string installId;
    {
        // The inner block destroys the first engine before the second opens the same directory, so
        // an equal install id can only have come from disk.
        AttributionRig rig(data.Str());
        rig.attribution->Init("dev-key", "", rig.host);
        EXPECT_EQ(rig.attribution->GetInstallId(), "") << "no install id before the start";
        rig.attribution->Start();
        installId = rig.attribution->GetInstallId();
        // The expected shape is 13 digits, a dash and 19 digits, the first of which is not zero.
        EXPECT_TRUE(std::regex_match(installId, std::regex("[0-9]{13}-[1-9][0-9]{18}"))) << installId;
        rig.attribution->SetCustomerUserId("device-1");
        rig.attribution->SendEvent("level_up", engine::EventValues{{"zeta", "1"}, {"alpha", "two"}});
        rig.attribution->SendEvent("plain", engine::EventValues{});
    }
    AttributionRig again(data.Str());
    again.attribution->Init("dev-key", "", again.host);
    again.attribution->Start();
    EXPECT_EQ(again.attribution->GetInstallId(), installId);

    // The second rig sends no events, so the two lines are those of the first run, still there
    // after a restart.
    const auto lines = ReadLines(data.Path() / "sdk" / "attribution_events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_up");
    EXPECT_EQ(lines[0]["installId"], installId);
    EXPECT_EQ(lines[0]["customerUserId"], "device-1");
    // The keys are deliberately not alphabetical: a sorted map would give alpha first and fail
    // here.
    EXPECT_EQ(lines[0]["values"].dump(), R"({"zeta":"1","alpha":"two"})") << "values in the order sent";
    EXPECT_EQ(lines[1]["values"].dump(), "{}");
}

TEST(AttributionStandInTest, ConversionAnswerOfEachKindArrivesAfterTheStart) {
    struct Case {
        const char* setting;
        const char* status; // "" for the failure answer
        const char* mediaSource;
    };
    // A null media source means the key must be absent from the answer, not present and empty.
    const Case cases[] = {{"organic", "Organic", nullptr},
                          {"nonOrganic", "Non-organic", "desktop_campaign"},
                          {"userInvite", "Non-organic", "User_invite"},
                          {"failure", "", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        testsupport::TempDir data;
        testsupport::ScopedSetting kind("sdk.attribution.conversion", c.setting, "organic");
        testsupport::ScopedSetting delay("sdk.attribution.conversionDelay", "0.5", "1");
        AttributionRig rig(data.Str());
        rig.attribution->Init("dev-key", "", rig.host);
        rig.attribution->Start();
        // The half-second delay has to end after these 20 frames and within the next 20, so the
        // pair of runs brackets the answer.
        rig.engine.RunFrames(20);
        EXPECT_TRUE(rig.successes.empty() && rig.failures.empty()) << "the answer takes half a second";
        rig.engine.RunFrames(20);
        // An empty status marks the failure case. It ends here because its text is compared as it
        // is and there is no success answer to parse.
        if (*c.status == '\0') {
            EXPECT_TRUE(rig.successes.empty());
            ASSERT_EQ(rig.failures.size(), 1u);
            EXPECT_EQ(rig.failures[0], AttributionStandIn::kFailureText);
            continue;
        }
        ASSERT_EQ(rig.successes.size(), 1u);
        EXPECT_TRUE(rig.failures.empty());
        const auto answer = nlohmann::json::parse(rig.successes[0]);
        EXPECT_EQ(answer["af_status"], c.status);
        EXPECT_EQ(answer["is_first_launch"], true);
        if (c.mediaSource != nullptr) {
            EXPECT_EQ(answer["media_source"], c.mediaSource);
        } else {
            EXPECT_FALSE(answer.contains("media_source"));
        }
    }
}

TEST(AttributionStandInTest, LaterLaunchesAreNotFirstAndEachStartAnswersOnce) {
    testsupport::TempDir data;
    {
        // The first launch must leave its mark in the data directory before the second rig starts,
        // so this one is closed by the block.
        AttributionRig rig(data.Str());
        rig.attribution->Init("dev-key", "", rig.host);
        rig.attribution->Start();
        rig.attribution->Start();
        // Two seconds is enough for a second answer to show up if the repeated start had queued
        // one.
        rig.engine.RunFor(2.0);
        EXPECT_EQ(rig.successes.size(), 1u) << "a second start in the same run is ignored";
    }
    AttributionRig rig(data.Str());
    rig.attribution->Init("dev-key", "", rig.host);
    rig.attribution->Start();
    rig.engine.RunFor(2.0);
    ASSERT_EQ(rig.successes.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(rig.successes[0])["is_first_launch"], false);
}

TEST(AttributionStandInTest, MisuseIsLoggedAndHarmless) {
    testsupport::TempDir data;
    testsupport::LogCapture log;
    {
        // An unknown value falls back to organic with a logged message that lists the accepted
        // words.
        testsupport::ScopedSetting kind("sdk.attribution.conversion", "sometimes", "organic");
        AttributionRig rig(data.Str());
        EXPECT_EQ(rig.attribution->GetConversion(), AttributionStandIn::Conversion::Organic);
        EXPECT_TRUE(log.Contains("is not organic, nonOrganic, userInvite or failure"));

        rig.attribution->SendEvent("early", engine::EventValues{});
        EXPECT_TRUE(log.Contains("sent before init; dropped"));
        // Init with an empty key does not count, so the start after it has no effect and no
        // install id is made. A later init with a key still works on the same object.
        rig.attribution->Init("", "", rig.host);
        EXPECT_TRUE(log.Contains("no developer key"));
        rig.attribution->Start();
        EXPECT_FALSE(rig.attribution->Started());
        EXPECT_EQ(rig.attribution->GetInstallId(), "");

        // The receiver goes away before its answer.
        rig.attribution->Init("dev-key", "", rig.host);
        rig.attribution->Start();
        // Destroyed after the start but before the delay is over, so the answer is already on its
        // way and finds no object to go to.
        rig.engine.Destroy(rig.host);
        rig.engine.RunFor(2.0);
        EXPECT_TRUE(rig.successes.empty());
        EXPECT_TRUE(log.Contains("conversion data dropped"));
    }
    // The one event sent in this test came before init and was dropped, so the event file was
    // never created.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "sdk" / "attribution_events.jsonl"));
}

TEST(AttributionStandInTest, DamagedKeptStateGivesANewInstallId) {
    testsupport::TempDir data;
    std::filesystem::create_directories(data.Path() / "sdk");
    // The temporary stream closes at the end of this statement, so the broken text is fully on
    // disk before the rig reads it.
    std::ofstream(data.Path() / "sdk" / "attribution.json") << "{ not json";
    testsupport::LogCapture log;
    AttributionRig rig(data.Str());
    rig.attribution->Init("dev-key", "", rig.host);
    rig.attribution->Start();
    EXPECT_FALSE(rig.attribution->GetInstallId().empty());
    EXPECT_TRUE(log.Contains("is damaged"));
    // The new id must also replace the damaged file, otherwise the next launch would make yet
    // another one.
    const auto kept = nlohmann::json::parse(std::ifstream(data.Path() / "sdk" / "attribution.json"));
    EXPECT_EQ(kept["installId"], rig.attribution->GetInstallId());
}
