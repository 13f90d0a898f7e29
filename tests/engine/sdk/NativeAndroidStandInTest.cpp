#include "engine/sdk/NativeAndroidStandIn.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "engine/sdk/NativeAndroidServices.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using engine::NativeAndroidServices;
using engine::NativeAndroidStandIn;

namespace {

class NativeAndroidStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DeploymentSettings& settings = engine::DeploymentSettings::Instance();
        // The defaults are loaded first and the test's own values are set on top. If loading
        // fails, the assertion ends the set-up here.
        ASSERT_TRUE(settings.LoadDefaults(engine::Resources::DefaultRoot()));
        settings.Set("sdk.native.language", "de-DE");
        settings.Set("sdk.native.timeZone", "Europe/Berlin");
        settings.Set("sdk.native.versionCode", "42");
        // The delay must stay between the 0.4 and 0.7 seconds at which the advertising id test
        // looks for its message.
        settings.Set("sdk.native.gaidDelay", "0.5");
        auto device = std::make_unique<engine::RecordingDevice>(mEngine);
        mDevice = device.get();
        mDevice->SetAdvertisingAnswer("38400000-8cf0-11bd-b23e-10b96e40000d", true, "");
        mDevice->SetUniqueDeviceId("install-0001");
        mEngine.Service<engine::DeviceServices>().Set(std::move(device));
        auto standIn = std::make_unique<NativeAndroidStandIn>(mEngine);
        mStandIn = standIn.get();
        mStandIn->SetRecording(true);
        services().Set(std::move(standIn));
        // Method and text are joined with one space, so a received message can be compared as a
        // single string.
        services().AddReceiver("TMobileHostObject",
                               [this](const std::string& method, const std::string& text) {
                                   mReceived.push_back(method + " " + text);
                               });
    }
    void TearDown() override {
        // The settings are one shared instance that outlives the fixture, so the defaults are
        // loaded again after each test.
        engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot());
    }
    NativeAndroidServices& services() { return mEngine.Service<NativeAndroidServices>(); }
    void AskGaid() { services().Get().CallStatic(NativeAndroidStandIn::kDeviceUtil, "GetGAID"); }

    engine::Engine mEngine;
    engine::RecordingDevice* mDevice = nullptr;
    NativeAndroidStandIn* mStandIn = nullptr;
    std::vector<std::string> mReceived;
};

TEST_F(NativeAndroidStandInTest, AdvertisingIdArrivesLaterAsOneMessageToTheReceiver) {
    AskGaid();
    AskGaid(); // a second request while the first is in flight is served by the same answer
    EXPECT_TRUE(mReceived.empty());
    mEngine.RunFor(0.4);
    EXPECT_TRUE(mReceived.empty());
    // The total is now 0.7 seconds, past the 0.5 delay.
    mEngine.RunFor(0.3);
    ASSERT_EQ(mReceived.size(), 1u);
    EXPECT_EQ(mReceived[0],
              R"(OnReceiveAndroidData {"cmd":2,"gaid":"38400000-8cf0-11bd-b23e-10b96e40000d"})");
    // Two requests reached the bridge but just one went on to the device, because the second
    // joined the fetch in progress.
    EXPECT_EQ(mDevice->CountCalls("RequestAdvertisingId"), 1u);
    EXPECT_EQ(mStandIn->CountCalls("GetGAID"), 2u);

    AskGaid(); // once answered, a new request fetches again
    mEngine.RunFor(1.0);
    EXPECT_EQ(mReceived.size(), 2u);
}

TEST_F(NativeAndroidStandInTest, NoMessageWhenTrackingIsLimitedOrTheFetchFails) {
    // With the id switched off the device is not even asked, so there is no failure to log either.
    mStandIn->SetGaidEnabled(false);
    AskGaid();
    mEngine.RunFor(1.0);
    EXPECT_EQ(mDevice->CountCalls("RequestAdvertisingId"), 0u);

    testsupport::LogCapture log;
    mStandIn->SetGaidEnabled(true);
    // Now the device is asked but answers with an error text. The error goes to the log and the
    // receiver hears nothing.
    mDevice->SetAdvertisingAnswer("", false, "service unavailable");
    AskGaid();
    mEngine.RunFor(1.0);
    EXPECT_TRUE(mReceived.empty());
    EXPECT_TRUE(log.Contains("Native advertising id fetch failed: service unavailable"));
}

TEST_F(NativeAndroidStandInTest, FactsComeFromSettingsAndTheDevice) {
    engine::NativeAndroid& bridge = services().Get();
    const std::string util(NativeAndroidStandIn::kDeviceUtil);
    EXPECT_EQ(bridge.CallStaticString(util, "GetLanguage"), "de-DE");
    EXPECT_EQ(bridge.CallStaticString(util, "GetTimeZone"), "Europe/Berlin");
    EXPECT_EQ(bridge.CallStaticString(util, "GetBundleID"),
              engine::DeploymentSettings::Instance().Get("appPackage"));
    EXPECT_EQ(bridge.CallStaticString(util, "GetUUID"), "install-0001");
    const std::string androidId = bridge.CallStaticString(util, "GetAndroidId");
    // The id has 16 characters and must be the same when asked for again.
    EXPECT_EQ(androidId.size(), 16u);
    EXPECT_EQ(androidId, bridge.CallStaticString(util, "GetAndroidId"));
    EXPECT_EQ(bridge.CallStaticString(util, "GetMacAddress"), "02:00:00:00:00:00");
    EXPECT_EQ(bridge.CallStaticInt(util, "GetVersionCode"), 42);

    // The arguments are typed, a 64-bit and then a 32-bit integer. The device gets one value of
    // 30, while the bridge's own record keeps both arguments.
    bridge.CallStatic(NativeAndroidStandIn::kQuorbitTool, "ShakePhone", {int64_t{30}, int32_t{30}});
    EXPECT_EQ(mDevice->Calls().back(), (engine::DeviceCall{"Vibrate", "30"}));
    EXPECT_EQ(mStandIn->Calls().back(), (engine::SdkCall{"ShakePhone", "30, 30"}));

    testsupport::LogCapture log;
    // Four kinds of refusal follow: an unknown method, an unknown class, a text method asked for a
    // number, and an argument of the wrong type.
    EXPECT_EQ(bridge.CallStaticString(util, "GetNothing"), "");
    EXPECT_EQ(bridge.CallStaticString("com.other.Class", "GetLanguage"), "");
    EXPECT_EQ(bridge.CallStaticInt(util, "GetLanguage"), 0);
    bridge.CallStatic(NativeAndroidStandIn::kQuorbitTool, "ShakePhone", {std::string("30")});
    // Each refused call is named.
    for (const std::string& call :
         {std::string(util) + ".GetNothing", std::string("com.other.Class.GetLanguage"),
          std::string(util) + ".GetLanguage",
          std::string(NativeAndroidStandIn::kQuorbitTool) + ".ShakePhone("}) {
        // The last expected text stops at the opening bracket, so the test does not depend on how
        // the refused arguments are printed.
        EXPECT_TRUE(log.Contains("Native call " + call))
            << call << " in " << testing::PrintToString(log.Errors());
    }
    // Still one from the valid call above, so the refused call with a text argument did not reach
    // the device.
    EXPECT_EQ(mDevice->CountCalls("Vibrate"), 1u);
}

TEST_F(NativeAndroidStandInTest, MessagesWithoutReceiverAreDroppedWithAWarning) {
    testsupport::LogCapture log;
    services().SendMessage("Nobody", "OnReceiveAndroidData", "{}");
    // The second target had a receiver until now, so this covers a removed name as well as one
    // that was never added.
    services().RemoveReceiver("TMobileHostObject");
    services().SendMessage("TMobileHostObject", "OnReceiveAndroidData", "{}");
    // Sending only queues a message, even when nobody is there to take it. The next frame empties
    // the queue and logs a warning for each one dropped.
    EXPECT_EQ(services().PendingMessages(), 2u);
    mEngine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(services().PendingMessages(), 0u);
    EXPECT_TRUE(mReceived.empty());
    for (const char* target : {"Nobody", "TMobileHostObject"}) {
        EXPECT_TRUE(log.Contains("\"" + std::string(target) +
                                 ".OnReceiveAndroidData\" dropped: no receiver object of that name"))
            << target << " in " << testing::PrintToString(log.Warnings());
    }
}

} // namespace
