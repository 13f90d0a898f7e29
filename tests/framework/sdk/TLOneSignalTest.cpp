#include "framework/sdk/TLOneSignal.h"

#include "framework/core/ActionDo.h"
#include "framework/core/GameConst.h"
#include "framework/core/PersistHelper.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/CorvaneSDK.h"
#include "tests/framework/sdk/WrapperRig.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Corvane::CorvaneSDK;
using Corvane::TLOneSignal;
using Tags = std::map<std::string, std::string>;

TEST(TLOneSignalTest, InitSetsUpTheSdkAndTheUserIdReachesCorvaneSdk) {
    testsupport::WrapperRig rig;
    std::vector<std::string> heard;
    // The callback captures a local vector by reference, so it must not be called after this test
    // has returned.
    CorvaneSDK::onOneSingalReceiveSubscription.Add(
        Corvane::ActionDo::EventCallback<std::string>([&](std::string id) { heard.push_back(id); }));
    TLOneSignal::Init();
    EXPECT_TRUE(rig.push->Initialised());
    EXPECT_EQ(rig.push->AppId(), testsupport::WrapperRig::kPushAppId);
    EXPECT_EQ(rig.push->InFocusDisplay(), engine::PushDisplay::Notification);
    EXPECT_EQ(rig.push->LogLevel(), engine::PushLogLevel::Verbose);
    EXPECT_EQ(rig.push->VisualLevel(), engine::PushLogLevel::None);
    EXPECT_EQ(rig.push->CountCalls("SetRequiresUserPrivacyConsent"), 1u);
    // Init returns before the device is registered, so the id is still empty until engine time has
    // passed.
    EXPECT_EQ(TLOneSignal::GetPlayerId(), "");

    rig.engine.RunFor(1.5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], rig.push->GetSubscriptionUserId());
    EXPECT_EQ(TLOneSignal::GetPlayerId(), heard[0]);
    EXPECT_EQ(CorvaneSDK::GetOneSingalPlayerId(), heard[0]);
    EXPECT_EQ(Corvane::PersistHelper::GetString(Corvane::GameConst::kOneSingalPlayerIdKey), heard[0])
        << "kept for the account binding";

    // Ids of five characters or fewer are not a registered device.
    rig.push->ChangeSubscription(engine::PushSubscriptionState{"12345", "", true});
    rig.push->ChangeSubscription(engine::PushSubscriptionState{"123456", "", true});
    rig.engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{heard[0], "123456"}));
    EXPECT_EQ(Corvane::PersistHelper::GetString(Corvane::GameConst::kOneSingalPlayerIdKey), "123456");
}

TEST(TLOneSignalTest, OpeningTheAppFromANotificationSetsIsPushOpen) {
    testsupport::WrapperRig rig;
    testsupport::LogCapture log;
    TLOneSignal::Init();
    engine::PushNotification notification;
    notification.body = "Free balls waiting";
    rig.push->ReceiveNotification(notification);
    // Push events reach the wrapper when a frame runs, so each one needs a frame before its effect
    // can be checked.
    rig.engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(CorvaneSDK::isPushOpen) << "a notification in front does not open the app";
    EXPECT_TRUE(log.Contains("notification received: Free balls waiting display Notification data {}"));
    rig.push->OpenNotification(engine::PushOpenResult{notification, ""});
    rig.engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(CorvaneSDK::isPushOpen);
}

TEST(TLOneSignalTest, TagsFromJsonOrAMapAreSentAndLogged) {
    testsupport::WrapperRig rig;
    testsupport::LogCapture log;
    TLOneSignal::Init();
    TLOneSignal::SetTag(R"({"deviceId":"device-1","level":3})");
    // Tags are text: the JSON number 3 is sent as "3".
    EXPECT_EQ(rig.push->Tags(), (Tags{{"deviceId", "device-1"}, {"level", "3"}}));
    EXPECT_TRUE(log.Contains("tag level = 3"));

    // Forgets the first SetTag call, so the count of 1 below belongs to the array text alone.
    rig.push->ClearCalls();
    TLOneSignal::SetTag("[\"deviceId\"]");
    ASSERT_EQ(rig.push->CountCalls("SendTags"), 1u);
    EXPECT_EQ(rig.push->Calls().back().argument, "{}") << "an empty set when the text is not an object";
    EXPECT_TRUE(log.Contains("are not a JSON object"));

    TLOneSignal::SetTag(Tags{{"lotteryActivity", "no"}});
    EXPECT_EQ(rig.push->Tags(), (Tags{{"deviceId", "device-1"}, {"level", "3"}, {"lotteryActivity", "no"}}));
}

TEST(TLOneSignalTest, WithoutTheSdkConfigurationTheStartThrows) {
    // Declared before the rig, so the folder outlives the engine that reads its assets from it.
    testsupport::TempDir emptyAssets;
    testsupport::WrapperRig rig(emptyAssets.Str());
    EXPECT_THROW(TLOneSignal::Init(), Corvane::TLogger::Exception);
    EXPECT_FALSE(rig.push->Initialised());
}
