#pragma once

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "engine/sdk/NativeAndroidServices.h"
#include "engine/sdk/NativeAndroidStandIn.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/sdk/AndroidPlugin.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/PluginCmd.h"
#include "framework/sdk/TMobileMono.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// A headless engine whose native bridge is the Android stand-in (recording) over a recording device,
/// with AndroidPlugin as the plugin bridge and a listener of the native-message event.
class AndroidBridgeFixture : public ::testing::Test {
protected:
    using Dispatched = std::pair<Corvane::PluginCmd, std::string>;

    void SetUp() override {
        ASSERT_TRUE(engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot()));
        auto device = std::make_unique<engine::RecordingDevice>(mEngine);
        mDevice = device.get();
        mDevice->SetAdvertisingAnswer("38400000-8cf0-11bd-b23e-10b96e40000d", true, "");
        mEngine.Service<engine::DeviceServices>().Set(std::move(device));
        auto standIn = std::make_unique<engine::NativeAndroidStandIn>(mEngine);
        mStandIn = standIn.get();
        mStandIn->SetRecording(true);
        mStandIn->SetGaidDelay(0.1);
        mEngine.Service<engine::NativeAndroidServices>().Set(std::move(standIn));
        UseAndroidPlugin();
        Corvane::EventCenter::Get(Corvane::GameElement::SDK)->Add(Corvane::EventId::kMobileMsg, mListener);
    }
    void TearDown() override {
        Corvane::EventCenter::Get(Corvane::GameElement::SDK)->Remove(Corvane::EventId::kMobileMsg, mListener);
        Corvane::CorvanePlugin::Use(nullptr);
    }

    /// A fresh AndroidPlugin as the bridge (nothing cached).
    Corvane::AndroidPlugin& UseAndroidPlugin() {
        auto plugin = std::make_unique<Corvane::AndroidPlugin>();
        Corvane::AndroidPlugin& ref = *plugin;
        Corvane::CorvanePlugin::Use(std::move(plugin));
        return ref;
    }
    /// Sends a message from the native side to the receiver and runs the frame that delivers it.
    void Deliver(const std::string& message) {
        Corvane::TMobileMono::current();
        mEngine.Service<engine::NativeAndroidServices>().SendMessage(
            "TMobileHostObject", Corvane::TMobileMono::kAndroidMethod, message);
        mEngine.RunFrame(1.0f / 60.0f);
    }

    engine::Engine mEngine;
    engine::RecordingDevice* mDevice = nullptr;
    engine::NativeAndroidStandIn* mStandIn = nullptr;
    std::vector<Dispatched> mDispatched;
    Corvane::ActionDo::EventCallback<Corvane::PluginCmd, std::string> mListener =
        [this](Corvane::PluginCmd cmd, std::string text) { mDispatched.emplace_back(cmd, std::move(text)); };
};

} // namespace testsupport
