/*
 * Drives SDKManager's device id step against a recording device and a recording push service. The
 * test sets the advertising answer and a stored flag, calls CheckDeviceId and runs one frame. It
 * then compares the id kept in GameData with the tags sent to the push service.
 */
#include "game/sdk/SDKManager.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "engine/sdk/PushStandIn.h"
#include "engine/sdk/TrackingSdks.h"
#include "framework/core/PersistHelper.h"
#include "game/state/GameData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace {

class SDKManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot()));
        GameData::deviceId.clear();
        auto device = std::make_unique<engine::RecordingDevice>(mEngine);
        // The pointer is taken before the move, after which the local unique_ptr is empty.
        mDevice = device.get();
        mDevice->SetUniqueDeviceId("install-unique-0001");
        mEngine.Service<engine::DeviceServices>().Set(std::move(device));
        auto push = std::make_unique<engine::PushStandIn>(mEngine);
        mPush = push.get();
        mPush->SetRecording(true);
        mEngine.Service<engine::TrackingSdks>().SetPush(std::move(push));
    }
    // The id is static and would outlive the test, making a later one look as if the device were
    // already known.
    void TearDown() override { GameData::deviceId.clear(); }

    engine::Engine mEngine;
    engine::RecordingDevice* mDevice = nullptr;
    engine::PushStandIn* mPush = nullptr;
};

TEST_F(SDKManagerTest, DeviceIdComesFromTheAdvertisingIdOrTheDeviceAndTagsThePushUser) {
    struct Case {
        const char* advertisingId;
        int firstRedeemClick;
        const char* deviceId;
        std::map<std::string, std::string> tags;
    };
    // The advertising id wins when there is one; an empty one falls back to the device's own id.
    // With firstRedeemClick at 1 the lotteryActivity tag is left out.
    const Case cases[] = {
        {"38400000-8cf0-11bd-b23e-10b96e40000d",
         0,
         "38400000-8cf0-11bd-b23e-10b96e40000d",
         {{"deviceId", "38400000-8cf0-11bd-b23e-10b96e40000d"}, {"lotteryActivity", "no"}}},
        {"", 0, "install-unique-0001", {{"deviceId", "install-unique-0001"}, {"lotteryActivity", "no"}}},
        {"", 1, "install-unique-0001", {{"deviceId", "install-unique-0001"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advertisingId + std::to_string(c.firstRedeemClick));
        GameData::deviceId.clear();
        // Clearing the calls lets the count of one SendTags apply to this case alone.
        mPush->ClearCalls();
        mDevice->SetAdvertisingAnswer(c.advertisingId, true, "");
        Corvane::PersistHelper::SetInt("firstRedeemClick", c.firstRedeemClick);
        SDKManager::Instance().CheckDeviceId();
        EXPECT_EQ(GameData::deviceId, ""); // the answer comes in a later frame
        mEngine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(GameData::deviceId, c.deviceId);
        ASSERT_EQ(mPush->CountCalls("SendTags"), 1u);
        // Both the map and the JSON object keep their keys sorted, so the texts can be compared
        // directly.
        EXPECT_EQ(mPush->Calls().back().argument, nlohmann::json(c.tags).dump());
    }

    // A known device id is not asked for again.
    const size_t asked = mDevice->CountCalls("RequestAdvertisingId");
    // The id from the last case is still set, so this call must add no request.
    SDKManager::Instance().CheckDeviceId();
    mEngine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(mDevice->CountCalls("RequestAdvertisingId"), asked);
}

} // namespace
