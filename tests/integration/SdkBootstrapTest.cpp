// Starts the framework and the game's SDK step on a headless engine, as the loading scene does, and plays
// a few seconds of frames against the desktop stand-ins of the outside SDKs.
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/LocalMediation.h"
#include "engine/sdk/MediationService.h"
#include "engine/sdk/PushStandIn.h"
#include "engine/sdk/TrackingSdks.h"
#include "framework/core/ManagerRegister.h"
#include "framework/core/PersistHelper.h"
#include "framework/core/UTimer.h"
#include "framework/sdk/AdErrorCode.h"
#include "framework/sdk/AdType.h"
#include "framework/sdk/AndroidPlugin.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/CorvaneApplication.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TMobileConfig.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/sdk/SDKManager.h"
#include "game/state/GameData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Corvane::CorvaneApplication;
using Corvane::CorvaneSDK;

namespace {

std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
}

size_t CountManagers(const Corvane::IManager* manager) {
    const auto& all = Corvane::ManagerRegister::GetAll();
    return static_cast<size_t>(std::count(all.begin(), all.end(), manager));
}

// The framework's start is guarded for the life of the process, so this is the one test of this program
// that starts it.
TEST(SdkBootstrapTest, StartsTheSdkLayerLoadsBothAdUnitsTagsThePushUserAndWritesWhatWasReported) {
    testsupport::TempDir data;
    engine::DeploymentSettings& settings = engine::DeploymentSettings::Instance();
    ASSERT_TRUE(settings.LoadDefaults(engine::Resources::DefaultRoot()));
    settings.Set("sdk.attribution.conversion", "userInvite");
    settings.Set("sdk.attribution.conversionDelay", "0.5");
    settings.Set("sdk.push.registerDelay", "0.5");
    Corvane::TMobileConfig::Unload();
    GameData::deviceId.clear();

    engine::Engine engine(engine::EngineOptions{data.Str(), "", 7});
    auto& sdks = engine.Service<engine::TrackingSdks>();
    auto attribution = std::make_unique<engine::AttributionStandIn>(engine);
    engine::AttributionStandIn& attributionRef = *attribution;
    attributionRef.SetRecording(true);
    sdks.SetAttribution(std::move(attribution));
    auto push = std::make_unique<engine::PushStandIn>(engine);
    engine::PushStandIn& pushRef = *push;
    pushRef.SetRecording(true);
    sdks.SetPush(std::move(push));
    engine::MediationKnobs knobs;
    knobs.loadLatency = 1.0f;
    knobs.advertLength = 2.0f;
    auto mediation = std::make_unique<engine::LocalMediation>(engine, knobs, true);
    engine::LocalMediation& mediationRef = *mediation;
    engine.Service<engine::MediationService>().Set(std::move(mediation));

    // The Android bridge over the native stand-in: the advertising id comes back as a native message.
    Corvane::CorvanePlugin::Use(std::make_unique<Corvane::AndroidPlugin>());

    testsupport::LogCapture log;
    CorvaneApplication::InitAsync(nullptr);
    const SDKManager::Task task = SDKManager::Instance().InitAsync();
    EXPECT_FALSE(task.faulted) << task.error;

    // A second start changes nothing.
    CorvaneApplication* host = CorvaneApplication::instance.Get();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Object().Name(), "[CorvaneApplication]");
    CorvaneApplication::InitAsync(nullptr);
    EXPECT_EQ(CorvaneApplication::instance.Get(), host);
    EXPECT_EQ(CountManagers(Corvane::UTimer::current()), 1u);
    EXPECT_TRUE(CorvaneSDK::sInit);

    Corvane::Share::StatisticSpeaker::Clear();
    Corvane::Share::StatisticSpeaker::Report("game_start", "loading", "success");
    engine.RunFor(4.0);

    // The host objects outlive scene changes.
    for (const char* name : {"[CorvaneApplication]", "[UTimerGo]", "TMobileHostObject", "AppsFlyerObject"}) {
        EXPECT_NE(engine.FindAny(name), nullptr) << name;
    }
    // The first poll started the native fetch, the second found the id; only that stage reports. The id
    // became the attribution customer id and is the game's device id too (the same device answers).
    EXPECT_EQ(CorvaneApplication::sIdfaVo, nullptr);
    EXPECT_TRUE(CorvaneApplication::sInitProgress.Contains(Corvane::CorvaneInitState::Idfa));
    EXPECT_EQ(CorvaneApplication::sInitProgress.Count(), 1u);
    ASSERT_FALSE(GameData::deviceId.empty());
    EXPECT_EQ(Corvane::CorvanePlugin::current().GetIdfa(), GameData::deviceId);
    EXPECT_EQ(attributionRef.CustomerUserId(), GameData::deviceId);

    // Attribution: the invited install is decided non-organic and remembered.
    EXPECT_FALSE(CorvaneSDK::isOrganic);
    EXPECT_EQ(CorvaneSDK::mediaSource, "User_invite");
    EXPECT_EQ(Corvane::PersistHelper::GetInt("AppsFlyerOrganicKey"), 1);
    EXPECT_EQ(attributionRef.DevKey(), settings.Get("sdk.appsflyer.devKey"));

    // Both ad units loaded through the mediation runtime.
    EXPECT_EQ(Corvane::CorvaneAd::adRuntime, Corvane::AdRuntime::Max);
    EXPECT_TRUE(Corvane::CorvaneAd::HasAd(Corvane::AdType::Reward));
    EXPECT_TRUE(Corvane::CorvaneAd::HasAd(Corvane::AdType::Full));
    std::vector<std::string> asked;
    for (const engine::MediationCall& call : mediationRef.Calls()) {
        asked.push_back(call.name + " " + call.argument);
    }
    EXPECT_NE(std::find(asked.begin(), asked.end(), "SetSdkKey " + settings.Get("sdk.max.sdkKey")),
              asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "LoadRewardedAd " + settings.Get("sdk.max.rewardUnitId")),
              asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "LoadInterstitial " + settings.Get("sdk.max.fullUnitId")),
              asked.end());

    // The push user is tagged with the game's device id and the not-yet-redeemed flag (the marketing
    // link later tags its own device id).
    const nlohmann::json gameTags = {{"deviceId", GameData::deviceId}, {"lotteryActivity", "no"}};
    std::vector<nlohmann::json> tagsSent;
    for (const engine::SdkCall& call : pushRef.Calls()) {
        if (call.name == "SendTags") {
            tagsSent.push_back(nlohmann::json::parse(call.argument));
        }
    }
    EXPECT_NE(std::find(tagsSent.begin(), tagsSent.end(), gameTags), tagsSent.end());
    EXPECT_EQ(pushRef.Tags().at("lotteryActivity"), "no");

    // A watched rewarded video is reported as a purchase through the shown-advert listener.
    std::optional<Corvane::AdErrorCode> answer;
    Corvane::CorvaneAd::ShowVideo([&answer](Corvane::AdErrorCode code) { answer = code; });
    engine.RunFor(3.0);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, Corvane::AdErrorCode::None);

    // The events file holds what was reported, one JSON object a line, in order.
    const std::vector<nlohmann::json> lines = ReadJsonLines(data.Str() + "/sdk/attribution_events.jsonl");
    const auto& sent = attributionRef.SentEvents();
    ASSERT_EQ(lines.size(), sent.size());
    std::vector<std::string> names;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].is_object()) << i;
        EXPECT_EQ(lines[i].at("event"), sent[i].name);
        EXPECT_EQ(lines[i].at("values").size(), sent[i].values.Size());
        names.push_back(sent[i].name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "game_start"), names.end());
    ASSERT_NE(std::find(names.begin(), names.end(), "af_purchase"), names.end());
    EXPECT_EQ(Corvane::CorvaneAd::impressionData().mRevalue, "0");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    Corvane::CorvanePlugin::Use(nullptr);
}

} // namespace
