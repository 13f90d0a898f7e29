#include "engine/sdk/PushStandIn.h"

#include "engine/core/Engine.h"
#include "engine/sdk/TrackingSdks.h"
#include "tests/engine/sdk/ScopedSetting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

using engine::PushStandIn;

namespace {

/// A push stand-in on an engine, initialised the way the framework does it, keeping what its observers
/// and handlers see.
struct PushRig {
    explicit PushRig(const std::string& dataDir, const std::string& appId = "push-app")
        : engine(engine::EngineOptions{dataDir, "", 1}) {
        auto standIn = std::make_unique<PushStandIn>(engine);
        // The raw pointer has to be taken before the move below, which leaves standIn empty and
        // gives the object to the service.
        push = standIn.get();
        push->SetRecording(true);
        engine.Service<engine::TrackingSdks>().SetPush(std::move(standIn));
        push->StartInit(appId);
        // The callbacks capture this, so they write into the rig at the address where it was
        // built.
        push->HandleNotificationReceived(
            [this](const engine::PushNotification& n) { received.push_back(n); });
        push->HandleNotificationOpened([this](const engine::PushOpenResult& r) { opened.push_back(r); });
        push->EndInit();
        // This choice is what the notification test relies on: it sends a notification marked None
        // and expects it to arrive marked Notification.
        push->SetInFocusDisplaying(engine::PushDisplay::Notification);
        push->AddPermissionObserver(
            [this](const engine::PushPermissionChange& c) { permissions.push_back(c); });
        push->AddSubscriptionObserver(
            [this](const engine::PushSubscriptionChange& c) { subscriptions.push_back(c); });
    }

    engine::Engine engine;
    PushStandIn* push = nullptr;
    std::vector<engine::PushNotification> received;
    std::vector<engine::PushOpenResult> opened;
    std::vector<engine::PushPermissionChange> permissions;
    std::vector<engine::PushSubscriptionChange> subscriptions;
};

} // namespace

TEST(PushStandInTest, UserIdArrivesThroughTheSubscriptionObserverOnceAndIsKeptWithTheTags) {
    testsupport::TempDir data;
    std::string userId;
    {
        // The inner scope ends the first run: this rig and its engine are gone before the second
        // one opens the same directory.
        PushRig rig(data.Str());
        EXPECT_EQ(rig.push->GetSubscriptionUserId(), "") << "not registered before the delay";
        rig.push->SendTags({{"deviceId", "device-1"}, {"lotteryActivity", "no"}});
        rig.engine.RunFor(0.5);
        EXPECT_TRUE(rig.subscriptions.empty());
        // The two runs add up to 1.2 s, so registration has to fall after 0.5 s and no later than
        // that.
        rig.engine.RunFor(0.7);
        ASSERT_EQ(rig.permissions.size(), 1u);
        EXPECT_EQ(rig.permissions[0].from, engine::PushPermission::NotDetermined);
        EXPECT_EQ(rig.permissions[0].to, engine::PushPermission::Authorized);
        ASSERT_EQ(rig.subscriptions.size(), 1u);
        EXPECT_EQ(rig.subscriptions[0].from.userId, "");
        userId = rig.subscriptions[0].to.userId;
        // The pattern is a version 4 UUID in lower case: the third group starts with 4 and the
        // fourth with 8, 9, a or b.
        EXPECT_TRUE(
            std::regex_match(userId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                                "[0-9a-f]{12}")))
            << userId;
        EXPECT_TRUE(rig.subscriptions[0].to.subscribed);
        EXPECT_EQ(rig.push->GetSubscriptionUserId(), userId);
        // Tags merge by key. Of the two sent earlier, deviceId is overwritten and lotteryActivity
        // is dropped, which leaves one entry for the next run.
        rig.push->SendTags({{"lotteryActivity", ""}, {"deviceId", "device-2"}});
    }
    PushRig again(data.Str());
    EXPECT_EQ(again.push->GetSubscriptionUserId(), userId) << "a registered device knows its id at once";
    EXPECT_EQ(again.push->Tags(), (std::map<std::string, std::string>{{"deviceId", "device-2"}}))
        << "tags are kept, an empty value removes one";
    again.engine.RunFor(2.0);
    EXPECT_TRUE(again.subscriptions.empty() && again.permissions.empty()) << "nothing changed on this run";
}

TEST(PushStandInTest, NotificationsReachTheirHandlersInALaterFrame) {
    testsupport::TempDir data;
    PushRig rig(data.Str());
    engine::PushNotification notification;
    notification.body = "Your balls are full";
    notification.additionalData = R"({"kind":"balls"})";
    notification.displayType = engine::PushDisplay::None;
    rig.push->ReceiveNotification(notification);
    rig.push->OpenNotification(engine::PushOpenResult{notification, ""});
    EXPECT_TRUE(rig.received.empty() && rig.opened.empty()) << "never inside the call";
    // A single frame is enough to deliver both the receipt and the opening queued above.
    rig.engine.RunFrame(1.0f / 60.0f);
    ASSERT_EQ(rig.received.size(), 1u);
    EXPECT_EQ(rig.received[0].displayType, engine::PushDisplay::Notification)
        << "shown as chosen for the front";
    EXPECT_EQ(rig.received[0].additionalData, R"({"kind":"balls"})");
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened[0].notification.body, "Your balls are full");
}

TEST(PushStandInTest, LaunchFromANotificationIsASetting) {
    testsupport::TempDir data;
    // Declared before the rig so that the setting is in place when the push service initialises,
    // and is put back only after the rig is destroyed.
    testsupport::ScopedSetting launch("sdk.push.launchNotification", "Come back for your bonus", "");
    PushRig rig(data.Str());
    rig.engine.RunFrame(1.0f / 60.0f);
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened[0].notification.body, "Come back for your bonus");
}

TEST(PushStandInTest, WithoutAnAppIdNothingRegisters) {
    testsupport::TempDir data;
    // Capturing starts before the rig exists, so a message logged during its construction is
    // caught as well.
    testsupport::LogCapture log;
    PushRig rig(data.Str(), "");
    rig.engine.RunFor(2.0);
    EXPECT_FALSE(rig.push->Initialised());
    EXPECT_TRUE(rig.subscriptions.empty());
    EXPECT_EQ(rig.push->GetSubscriptionUserId(), "");
    EXPECT_TRUE(log.Contains("without an app id"));
}
