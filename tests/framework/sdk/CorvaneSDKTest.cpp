#include "framework/sdk/CorvaneSDK.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/sdk/AnalyticsStandIn.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/TrackingSdks.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/PersistHelper.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/AdImpressionData.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "framework/sdk/TLFireBase.h"
#include "framework/sdk/TMobileConfig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Conversion = engine::AttributionStandIn::Conversion;
using Corvane::CorvaneSDK;
using Corvane::PersistHelper;

namespace {

/// A headless engine over a temporary data directory with recording attribution and analytics
/// stand-ins, and a count of attribution-complete events.
class CorvaneSDKTest : public ::testing::Test {
protected:
    // The SDK state is static and carries over between tests in one process, so each test begins
    // as an organic install with no media source, no lookers and analytics not ready.
    void SetUp() override {
        ASSERT_TRUE(engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot()));
        CorvaneSDK::isOrganic = true;
        CorvaneSDK::mediaSource.clear();
        CorvaneSDK::looker.Clear();
        Corvane::TLFireBase::isInitOk = false;
        Corvane::EventCenter::Get(Corvane::GameElement::Default)
            ->Add(Corvane::EventId::kAppsflyer, mOnComplete);
    }
    // mOnComplete captures this, so it has to leave the process-wide event centre before the
    // fixture is destroyed; a later completion would otherwise call into a dead object.
    void TearDown() override {
        Corvane::EventCenter::Get(Corvane::GameElement::Default)
            ->Remove(Corvane::EventId::kAppsflyer, mOnComplete);
        Corvane::CorvanePlugin::Use(nullptr);
        CorvaneSDK::looker.Clear();
    }

    /// A fresh engine on the data directory with the stand-ins set.
    void StartEngine(Conversion conversion) {
        mAttribution = nullptr;
        // The old engine goes before the new one is built. Assigning over it directly would
        // construct the second engine while the first still held the same data directory.
        mEngine.reset();
        mEngine = std::make_unique<engine::Engine>(engine::EngineOptions{mDataDir.Str(), "", 1});
        auto attribution = std::make_unique<engine::AttributionStandIn>(*mEngine);
        mAttribution = attribution.get();
        mAttribution->SetRecording(true);
        mAttribution->SetConversion(conversion);
        // The answer arrives 0.2 s of engine time after it is asked for, which leaves a gap
        // between Init and the answer where a test can look at the state. RunFor(0.5) passes it
        // with room to spare.
        mAttribution->SetConversionDelay(0.2);
        auto& sdks = mEngine->Service<engine::TrackingSdks>();
        sdks.SetAttribution(std::move(attribution));
        auto analytics = std::make_unique<engine::AnalyticsStandIn>(*mEngine);
        mAnalytics = analytics.get();
        mAnalytics->SetRecording(true);
        mAnalytics->SetCheckDelay(0.0);
        sdks.SetAnalytics(std::move(analytics));
        Corvane::CorvanePlugin::Use(nullptr);
        // Counted per start, so that a case sees the completions of its own run.
        mCompletes = 0;
    }

    // Declared before mEngine and therefore destroyed after it: the directory stays in place while
    // the engine shuts down.
    testsupport::TempDir mDataDir;
    std::unique_ptr<engine::Engine> mEngine;
    engine::AttributionStandIn* mAttribution = nullptr;
    engine::AnalyticsStandIn* mAnalytics = nullptr;
    int mCompletes = 0;
    Corvane::ActionDo::EventCallback<> mOnComplete = [this] { ++mCompletes; };
};

// Runs a whole start for each answer. With nothing stored, the one completion comes with the
// answer at 0.2 s. With 1 stored, Init completes at once and the answer completes again, which
// gives the 2 in the last rows.
TEST_F(CorvaneSDKTest, AttributionDecisionForEachConversionAnswer) {
    struct Case {
        const char* name;
        Conversion conversion;
        // 0 leaves the key absent rather than storing a zero.
        int storedBefore;
        bool organic;
        const char* mediaSource;
        int storedAfter;
        int completes;
    };
    const Case cases[] = {
        {"organic", Conversion::Organic, 0, true, "", 0, 1},
        {"non-organic", Conversion::NonOrganic, 0, false, "", 1, 1},
        {"user invite", Conversion::UserInvite, 0, false, "User_invite", 1, 1},
        {"failure text", Conversion::Failure, 0, true, "", 0, 1},
        // A previous run stored a non-organic answer: the start completes at once, and any answer leaves
        // the install non-organic without reading it.
        {"stored, organic answer", Conversion::Organic, 1, false, "", 1, 2},
        {"stored, invite answer", Conversion::UserInvite, 1, false, "", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(c.conversion);
        // The cases share one data directory, and the non-organic row leaves a 1 behind that would
        // make the next row start as a stored install.
        PersistHelper::Delete("AppsFlyerOrganicKey");
        if (c.storedBefore != 0) {
            PersistHelper::SetInt("AppsFlyerOrganicKey", c.storedBefore);
        }
        // StartEngine does not touch these statics, so the previous row's decision is cleared here
        // before Init.
        CorvaneSDK::isOrganic = true;
        CorvaneSDK::mediaSource.clear();
        Corvane::TLAppsFlyer::Init();
        // No engine time has run yet, so a completion counted here can come from the stored flag
        // but not from the conversion answer.
        EXPECT_EQ(mCompletes, c.storedBefore == 1 ? 1 : 0);
        mEngine->RunFor(0.5);
        EXPECT_EQ(mAttribution->CountCalls("ConversionAnswer"), 1u);
        EXPECT_EQ(CorvaneSDK::isOrganic, c.organic);
        EXPECT_EQ(CorvaneSDK::mediaSource, c.mediaSource);
        EXPECT_EQ(PersistHelper::GetInt("AppsFlyerOrganicKey"), c.storedAfter);
        EXPECT_EQ(mCompletes, c.completes);
    }
    // The stored flag reaches the next start through the settings store on disk.
    StartEngine(Conversion::Organic);
    EXPECT_EQ(PersistHelper::GetInt("AppsFlyerOrganicKey"), 1);
}

// Feeds answer texts straight into ReceiveConversionData. The first two rows show that the stored
// flag and this run's decision are separate: the status "Non-organic" stores 1, yet without a
// media source isOrganic stays true. A status that is a number or empty, or a document that is an
// array, stores nothing.
TEST_F(CorvaneSDKTest, ConversionDataThatCannotBeReadCountsOrganicButKeepsWhatWasStored) {
    StartEngine(Conversion::Organic);
    struct Case {
        const char* data;
        bool organic;
        int stored;
    };
    const Case cases[] = {
        {R"({"af_status":"Non-organic"})", true, 1}, // no media source: organic for this run only
        {R"({"af_status":"Non-organic","media_source":null})", true, 1},
        {R"({"af_status":7,"media_source":"User_invite"})", true, 0},
        {R"({"af_status":"","media_source":"x"})", true, 0},
        {R"(["af_status","Non-organic"])", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Reading the deleted key gives 0, which is what the rows with a stored value of 0 rely
        // on.
        PersistHelper::Delete("AppsFlyerOrganicKey");
        mCompletes = 0;
        CorvaneSDK::ReceiveConversionData(c.data);
        EXPECT_EQ(CorvaneSDK::isOrganic, c.organic);
        EXPECT_EQ(PersistHelper::GetInt("AppsFlyerOrganicKey"), c.stored);
        EXPECT_EQ(CorvaneSDK::mediaSource, "");
        // Even a text that cannot be used sends one completion, so listeners waiting for the
        // attribution decision still get their event.
        EXPECT_EQ(mCompletes, 1);
    }
}

TEST_F(CorvaneSDKTest, TrackedEventsReachAttributionAnalyticsAndEachLookerOnce) {
    StartEngine(Conversion::Organic);
    Corvane::TLAppsFlyer::Init();
    Corvane::TLFireBase::Init();
    // Engine time has to pass before the analytics check can report, even with its delay at 0;
    // events tracked before isInitOk is set would not test the analytics path.
    mEngine->RunFor(0.1);
    ASSERT_TRUE(Corvane::TLFireBase::isInitOk);

    std::vector<std::string> seen;
    CorvaneSDK::Looker looker = [&seen](std::string name) { seen.push_back(name); };
    CorvaneSDK::RegisterLooker(looker);
    // Registering the same looker twice must not make it hear an event twice: seen ends with one
    // entry per name.
    CorvaneSDK::RegisterLooker(looker);
    // An event without a name is dropped for every receiver. Attribution therefore holds three of
    // the five-line sequence's events, with game_start at index 0.
    CorvaneSDK::TrackEvent("", R"({"a":1})");
    CorvaneSDK::TrackEvent("game_start", R"({"a":1})");
    CorvaneSDK::TrackEvent("drop_ball", engine::EventValues{{"z", "1"}, {"a", "2"}});
    CorvaneSDK::RemoveLooker(looker);
    CorvaneSDK::TrackEvent("after_removal", "");

    EXPECT_EQ(seen, (std::vector<std::string>{"game_start", "drop_ball"}));
    const auto& sent = mAttribution->SentEvents();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].name, "game_start");
    EXPECT_EQ(sent[0].values, (engine::EventValues{{"a", "1"}}));
    // The values keep the order in which they were given, z before a, instead of being sorted.
    EXPECT_EQ(sent[1].values.Keys(), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(mAnalytics->LoggedEvents(),
              (std::vector<std::string>{"game_start", "drop_ball", "after_removal"}));
}

// The revenue goes out as one af_purchase event and the impression's own value is then overwritten
// with "0", so the same object passed on afterwards no longer carries the amount. The exponent
// form 1.5E-05 is sent as the plain decimal 0.000015.
TEST_F(CorvaneSDKTest, ImpressionRevenueIsReportedOnceAndAdvertisingIdBecomesTheCustomerId) {
    StartEngine(Conversion::Organic);
    Corvane::TLAppsFlyer::Init();
    Corvane::AdImpressionData impression;
    impression.mRevalue = "1.5E-05";
    CorvaneSDK::OnAdShown(&impression);
    EXPECT_EQ(impression.mRevalue, "0");
    const auto& sent = mAttribution->SentEvents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "af_purchase");
    ASSERT_NE(sent[0].values.Find("af_revenue"), nullptr);
    EXPECT_EQ(*sent[0].values.Find("af_revenue"), "0.000015");
    EXPECT_EQ(*sent[0].values.Find("af_content_id"), mAttribution->GetInstallId());

    // A message under another command must leave the customer id alone; the Idfa message is the
    // one whose text becomes the id.
    CorvaneSDK::OnMobileGetMsg(Corvane::PluginCmd::WxLogin, "ignored");
    EXPECT_NE(mAttribution->CustomerUserId(), "ignored");
    CorvaneSDK::OnMobileGetMsg(Corvane::PluginCmd::Idfa, "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(mAttribution->CustomerUserId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
}

// With an empty assets folder, Init throws at the push wrapper. The steps checked afterwards, the
// advert listener and analytics, have not happened, while the native-message listener registered
// earlier still works.
TEST_F(CorvaneSDKTest, StartWithoutTheSdkConfigurationStopsAtThePushWrapperAndRunsOnce) {
    testsupport::TempDir emptyAssets;
    // Drops a configuration loaded earlier in the process, which could otherwise stand in for the
    // one the empty folder lacks.
    Corvane::TMobileConfig::Unload();
    engine::Engine engine(engine::EngineOptions{"", emptyAssets.Str(), 1});
    // Compared with a later count instead of with zero, because other tests in the process may
    // have left listeners.
    const size_t shownListeners = Corvane::CorvaneAd::onAdShown.Count();
    // An earlier test in this process may have started the SDK: this one starts it from the beginning.
    Corvane::EventCenter::Get(Corvane::GameElement::SDK)
        ->Remove(
            Corvane::EventId::kMobileMsg,
            Corvane::ActionDo::EventCallback<Corvane::PluginCmd, std::string>(&CorvaneSDK::OnMobileGetMsg));
    CorvaneSDK::sInit = false;
    try {
        CorvaneSDK::Init();
        ADD_FAILURE() << "the push wrapper's start is not guarded";
    } catch (const Corvane::TLogger::Exception& ex) {
        EXPECT_STREQ(ex.what(), "TT_CorvaneMobile 配置文件找不到");
    }
    // The failed start still counts as the one run: the second call returns without repeating the
    // exception.
    EXPECT_NO_THROW(CorvaneSDK::Init());
    EXPECT_EQ(Corvane::CorvaneAd::onAdShown.Count(), shownListeners);
    EXPECT_FALSE(Corvane::TLFireBase::isInitOk);

    // The native-message listener was registered before the failure.
    StartEngine(Conversion::Organic);
    Corvane::TLAppsFlyer::Init();
    Corvane::EventCenter::Get(Corvane::GameElement::SDK)
        ->Dispatch(Corvane::EventId::kMobileMsg, {Corvane::PluginCmd::Idfa, std::string("gaid-from-native")});
    EXPECT_EQ(mAttribution->CustomerUserId(), "gaid-from-native");

    Corvane::EventCenter::Get(Corvane::GameElement::SDK)
        ->Remove(
            Corvane::EventId::kMobileMsg,
            Corvane::ActionDo::EventCallback<Corvane::PluginCmd, std::string>(&CorvaneSDK::OnMobileGetMsg));
    // Clearing the flag, together with removing the listener above, lets a later test start the
    // SDK from the beginning without a duplicate listener.
    CorvaneSDK::sInit = false;
    Corvane::TMobileConfig::Unload();
}

} // namespace
