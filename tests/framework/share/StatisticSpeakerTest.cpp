#include "framework/share/StatisticSpeaker.h"

#include "framework/core/ActionDo.h"
#include "framework/core/GameSetting.h"
#include "framework/core/TimeUtil.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "framework/sdk/TLFireBase.h"
#include "framework/share/StatisticEventName.h"
#include "tests/framework/sdk/WrapperRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::Share::ExtraParameters;
using Corvane::Share::StatisticEventName;
using Corvane::Share::StatisticSpeaker;

namespace {

const std::vector<std::string> kFieldOrder = {"eventName",      "trigger",
                                              "originalResult", "appId",
                                              "appsflyerId",    "userId",
                                              "timestamp",      "subGameId",
                                              "subGameVersion", "extraParameters",
                                              "statistics",     "assets",
                                              "abGroup",        "specificationVersion",
                                              "deviceTimeZone"};

} // namespace

TEST(StatisticSpeakerTest, AReportReachesTheAttributionSdkWithTheFifteenFieldsInOrder) {
    testsupport::WrapperRig rig;
    Corvane::GameSetting::Load();
    Corvane::TLAppsFlyer::Init();
    const int64_t before = Corvane::TimeUtil::GetUTCTimeMills();
    StatisticSpeaker::Report(StatisticEventName::kGameStart, "", "success", {ExtraParameters{"level", "3"}});
    const int64_t after = Corvane::TimeUtil::GetUTCTimeMills();

    const auto& sent = rig.attribution->SentEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "game_start");
    const engine::EventValues& fields = sent[0].values;
    EXPECT_EQ(fields.Keys(), kFieldOrder);
    Corvane::CorvanePlugin& plugin = Corvane::CorvanePlugin::current();
    const engine::EventValues expected{
        {"eventName", "game_start"},
        {"trigger", ""},
        {"originalResult", "success"},
        {"appId", Corvane::GameSetting::gameId()},
        {"appsflyerId", rig.attribution->GetInstallId()},
        {"userId", plugin.GetUDID()},
        {"timestamp", *fields.Find("timestamp")},
        {"subGameId", Corvane::GameSetting::subGameId()},
        {"subGameVersion", Corvane::GameSetting::subGameVersion()},
        {"extraParameters", "[]"},
        {"statistics", "[]"},
        {"assets", ""},
        {"abGroup", "[]"},
        {"specificationVersion", "1.0.0"},
        {"deviceTimeZone", plugin.GetTimeZone()},
    };
    EXPECT_EQ(fields, expected);
    EXPECT_NE(Corvane::GameSetting::gameId(), "NONE") << "the shipped setting file was read";
    const int64_t stamp = std::stoll(*fields.Find("timestamp"));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);

    StatisticSpeaker::Report("slot_end", {});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(*sent[1].values.Find("eventName"), "slot_end");
    EXPECT_EQ(*sent[1].values.Find("originalResult"), "") << "the short form clears the result";
}

TEST(StatisticSpeakerTest, TheFirstReportBeforeTheInstallIdCarriesAnEmptyOne) {
    testsupport::WrapperRig rig;
    StatisticSpeaker::Report("early", "", "success");
    ASSERT_TRUE(StatisticSpeaker::sAppsflyerEvents.has_value());
    EXPECT_EQ(*StatisticSpeaker::sAppsflyerEvents->Find("appsflyerId"), "");
    Corvane::TLAppsFlyer::Init();
    StatisticSpeaker::Report("later", "", "success");
    ASSERT_EQ(rig.attribution->SentEvents().size(), 1u) << "the SDK was not started for the first one";
    EXPECT_EQ(*rig.attribution->SentEvents()[0].values.Find("appsflyerId"), rig.attribution->GetInstallId());
    EXPECT_FALSE(rig.attribution->GetInstallId().empty());
}

TEST(StatisticSpeakerTest, AnalyticsSeesTheNameOnlyAfterItsCheckAnswered) {
    testsupport::WrapperRig rig;
    std::vector<std::string> looked;
    Corvane::CorvaneSDK::RegisterLooker(
        Corvane::CorvaneSDK::Looker([&](std::string name) { looked.push_back(name); }));
    Corvane::TLAppsFlyer::Init();
    Corvane::TLFireBase::Init();
    StatisticSpeaker::Report(StatisticEventName::kGameStart, "", "success");
    rig.engine.RunFor(1.0);
    StatisticSpeaker::Report(StatisticEventName::kEnterGame, "", "success");
    StatisticSpeaker::Report("", "", "success");

    EXPECT_EQ(rig.analytics->CountCalls("LogEvent"), 1u) << "the first report came before the check answered";
    EXPECT_EQ(rig.analytics->LoggedEvents(), (std::vector<std::string>{"into_game_successed"}));
    ASSERT_EQ(rig.attribution->SentEvents().size(), 2u) << "an empty name is sent nowhere";
    EXPECT_EQ(rig.attribution->SentEvents()[1].name, "into_game_successed");
    EXPECT_EQ(looked, (std::vector<std::string>{"game_start", "into_game_successed"}));
}
