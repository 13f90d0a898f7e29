#include "framework/sdk/TLAppsFlyer.h"

#include "engine/core/SceneObject.h"
#include "framework/core/ActionDo.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameConst.h"
#include "framework/core/PersistHelper.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"
#include "tests/framework/sdk/WrapperRig.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::CorvaneSDK;
using Corvane::PersistHelper;
using Corvane::TLAppsFlyer;
using engine::AttributionStandIn;

namespace {

/// Counts the attribution-complete events.
struct CompleteCounter {
    CompleteCounter() {
        Corvane::EventCenter::Get(Corvane::GameElement::Default)
            ->Add(Corvane::EventId::kAppsflyer, Corvane::ActionDo::EventCallback<>([this] { ++count; }));
    }
    int count = 0;
};

} // namespace

// The conversion moves the decimal point in the text instead of going through a floating-point
// value, so digits survive: "1.50E-05" becomes "0.0000150" with its last zero, and "12.5E+1"
// becomes "125". Text that is not a complete number, or whose exponent is out of range such as
// "1E999", comes back unchanged.
TEST(TLAppsFlyerTest, ChangeEToFWritesExponentsOutDigitForDigit) {
    testsupport::LogCapture log;
    const std::pair<const char*, const char*> cases[] = {
        {"1.5E-05", "0.000015"},   {"0", "0"},         {"", ""},
        {"0.0125", "0.0125"},      {"1E3", "1000"},    {"-2.5e-1", "-0.25"},
        {"1.50E-05", "0.0000150"}, {"12.5E+1", "125"}, {"3.25e1", "32.5"},
        {"0E-3", "0.000"},         {"abcE", "abcE"},   {"1E", "1E"},
        {"1E5x", "1E5x"},          {"1E999", "1E999"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TLAppsFlyer::ChangeEToF(text), expected) << text;
    }
    EXPECT_TRUE(log.Contains("\"abcE\" is not a number"));
}

TEST(TLAppsFlyerTest, InitStartsTheSdkWithTheDevKeyAndTheDeviceId) {
    testsupport::WrapperRig rig;
    TLAppsFlyer::Init();
    // Init creates this named object to carry the receiver component, so both the name and the
    // component have to be in place.
    engine::SceneObject* host = rig.engine.Find(TLAppsFlyer::kCallbackObjectName);
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host->GetComponent<engine::AttributionReceiver>(), nullptr);
    EXPECT_EQ(rig.attribution->DevKey(), testsupport::WrapperRig::kDevKey);
    EXPECT_TRUE(rig.attribution->Started());
    // The device id serves as customer id from the start, until SetIdfa replaces it.
    EXPECT_EQ(rig.attribution->CustomerUserId(), Corvane::CorvanePlugin::current().GetUDID());
    EXPECT_FALSE(TLAppsFlyer::GetAppFlyerID().empty());
    EXPECT_EQ(TLAppsFlyer::GetAppFlyerID(), rig.attribution->GetInstallId());

    TLAppsFlyer::SetIdfa("advertising-id");
    EXPECT_EQ(rig.attribution->CustomerUserId(), "advertising-id")
        << "the advertising id replaces the device id";
    EXPECT_EQ(rig.engine.PersistentScene().Find(TLAppsFlyer::kCallbackObjectName, false), host)
        << "the receiver survives scene loads";
}

TEST(TLAppsFlyerTest, ConversionAnswersOfEachKindReachTheAttributionDecision) {
    struct Case {
        AttributionStandIn::Conversion conversion;
        bool organic;
        const char* mediaSource;
        int stored;
    };
    const Case cases[] = {
        {AttributionStandIn::Conversion::Organic, true, "", 0},
        {AttributionStandIn::Conversion::NonOrganic, false, "", 1},
        {AttributionStandIn::Conversion::UserInvite, false, "User_invite", 1},
        {AttributionStandIn::Conversion::Failure, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.conversion));
        testsupport::WrapperRig rig;
        CompleteCounter complete;
        rig.attribution->SetConversion(c.conversion);
        TLAppsFlyer::Init();
        // A single frame of 1/60 s is too short for the answer, which shows that Init does not
        // decide by itself when nothing is stored. The 1.5 s run that follows is long enough.
        rig.engine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(complete.count, 0) << "the answer comes later";
        rig.engine.RunFor(1.5);
        EXPECT_EQ(complete.count, 1);
        EXPECT_EQ(CorvaneSDK::isOrganic, c.organic);
        EXPECT_EQ(CorvaneSDK::mediaSource, c.mediaSource);
        EXPECT_EQ(PersistHelper::GetInt(Corvane::GameConst::kAppsFlyerOrganicKey), c.stored);
    }
}

TEST(TLAppsFlyerTest, AStoredNonOrganicAnswerDecidesAtOnceAndStays) {
    testsupport::WrapperRig rig;
    CompleteCounter complete;
    // The flag has to be stored before Init, which reads it to decide without waiting for the SDK.
    PersistHelper::SetInt(Corvane::GameConst::kAppsFlyerOrganicKey, 1);
    rig.attribution->SetConversion(AttributionStandIn::Conversion::Organic);
    TLAppsFlyer::Init();
    EXPECT_FALSE(CorvaneSDK::isOrganic);
    EXPECT_EQ(complete.count, 1) << "sent at the start";
    rig.engine.RunFor(1.5);
    EXPECT_FALSE(CorvaneSDK::isOrganic) << "a later organic answer changes nothing";
    // One event comes from the stored flag in Init and one from the late answer, so listeners must
    // cope with being called twice.
    EXPECT_EQ(complete.count, 2) << "and is answered once more";
}

TEST(TLAppsFlyerTest, EventValuesFromJsonAndPurchases) {
    testsupport::WrapperRig rig;
    testsupport::LogCapture log;
    TLAppsFlyer::Init();
    // Values are flattened to text: the number 1 becomes "1", the nested object is written back as
    // JSON and null becomes an empty string.
    TLAppsFlyer::TrackEvent("json_event", R"({"a":1,"b":"text","c":{"d":true},"e":null})");
    TLAppsFlyer::TrackEvent("array_event", "[1,2]");
    TLAppsFlyer::TrackEvent("broken_event", "{\"a\":");
    TLAppsFlyer::TrackEvent("empty_event", "");
    TLAppsFlyer::TrackPurchase("1.5E-05");
    TLAppsFlyer::TrackPurchase("0");

    const auto& sent = rig.attribution->SentEvents();
    // Six calls leave four events. Empty text is accepted and sent without values, unlike the
    // array and the broken text.
    ASSERT_EQ(sent.size(), 4u) << "the array and the broken text are not sent";
    EXPECT_EQ(sent[0].name, "json_event");
    EXPECT_EQ(sent[0].values,
              (engine::EventValues{{"a", "1"}, {"b", "text"}, {"c", R"({"d":true})"}, {"e", ""}}));
    EXPECT_EQ(sent[1].name, "empty_event");
    EXPECT_TRUE(sent[1].values.Empty());
    const std::string installId = rig.attribution->GetInstallId();
    EXPECT_EQ(sent[2].name, "af_purchase");
    // The install id serves as content id, and the amount has its exponent written out, since
    // "1.5E-05" would otherwise be passed on as it is.
    EXPECT_EQ(sent[2].values, (engine::EventValues{{"af_content_id", installId},
                                                   {"af_content_type", "Cash"},
                                                   {"af_revenue", "0.000015"},
                                                   {"af_currency", "USD"}}));
    // A zero purchase is still sent, with the same four keys in the same order.
    EXPECT_EQ(sent[3].values.Keys(),
              (std::vector<std::string>{"af_content_id", "af_content_type", "af_revenue", "af_currency"}));
    EXPECT_EQ(*sent[3].values.Find("af_revenue"), "0");
    EXPECT_TRUE(log.Contains("array_event are not a JSON object; not sent"));
}

TEST(TLAppsFlyerTest, AMissingSdkConfigurationIsLoggedAndTheStoredDecisionStillApplies) {
    // Declared before the rig so that the asset directory outlives the engine that uses it.
    testsupport::TempDir emptyAssets;
    testsupport::WrapperRig rig(emptyAssets.Str());
    testsupport::LogCapture log;
    CompleteCounter complete;
    PersistHelper::SetInt(Corvane::GameConst::kAppsFlyerOrganicKey, 1);
    TLAppsFlyer::Init();
    EXPECT_TRUE(log.Contains("TLAppsFlyer.Init"));
    EXPECT_TRUE(log.Contains("TT_CorvaneMobile"));
    // The missing configuration keeps the SDK from starting, but Init still goes on to the stored
    // flag: the install is non-organic and the completion event is sent once, without any answer.
    EXPECT_FALSE(rig.attribution->Started());
    EXPECT_FALSE(CorvaneSDK::isOrganic);
    EXPECT_EQ(complete.count, 1);
}
