/*
 * Checks that the reported network type follows the reachability set on a recording device, and
 * that the model, system version, CPU type and memory size are filled in.
 */
#include "framework/sdk/DeviceInfo.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DeviceInfoTest, NetworkTypeFollowsReachabilityAndSystemFactsAreKnown) {
    engine::Engine engine;
    auto device = std::make_unique<engine::RecordingDevice>(engine);
    // The reference is taken before the device service takes ownership, so the loop can keep
    // changing the reachability of the installed device.
    engine::RecordingDevice& deviceRef = *device;
    engine.Service<engine::DeviceServices>().Set(std::move(device));
    struct Case {
        engine::Reachability reachability;
        const char* netType;
    };
    const Case cases[] = {
        {engine::Reachability::NotReachable, "NONE"},
        {engine::Reachability::ReachableViaLocalAreaNetwork, "WIFI"},
        {engine::Reachability::ReachableViaCarrierDataNetwork, "4G"},
    };
    for (const Case& c : cases) {
        deviceRef.SetNetworkReachability(c.reachability);
        EXPECT_EQ(Corvane::DeviceInfo::netType(), c.netType);
    }
    // These facts depend on the machine running the test, so only their presence is checked, not
    // their values.
    EXPECT_FALSE(Corvane::DeviceInfo::model().empty());
    EXPECT_FALSE(Corvane::DeviceInfo::sysVersion().empty());
    EXPECT_FALSE(Corvane::DeviceInfo::cpuType().empty());
    EXPECT_GT(Corvane::DeviceInfo::memorySize(), 0);
}

} // namespace
