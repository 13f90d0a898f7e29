#include "framework/sdk/CorvanePlugin.h"

#include "framework/core/PersistHelper.h"
#include "framework/sdk/AndroidPlugin.h"
#include "framework/sdk/PcPlugin.h"
#include "tests/framework/sdk/AndroidBridgeFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Corvane::AndroidPlugin;
using Corvane::CorvanePlugin;
using Corvane::PersistHelper;

namespace {

using CorvanePluginTest = testsupport::AndroidBridgeFixture;

TEST_F(CorvanePluginTest, StoredDeviceIdIsKeptAndTheNativeSideNotAsked) {
    PersistHelper::SetString("game_kudid_1_xf", "stored-device-id-0001");
    EXPECT_EQ(CorvanePlugin::current().GetUDID(), "stored-device-id-0001");
    EXPECT_EQ(mStandIn->CountCalls("GetUUID"), 0u);
    // Changing the stored value after the first read tells memory from storage: a second read of
    // the store would return the new id.
    PersistHelper::SetString("game_kudid_1_xf", "another-stored-id-0002");
    EXPECT_EQ(CorvanePlugin::current().GetUDID(), "stored-device-id-0001"); // kept in memory
}

TEST_F(CorvanePluginTest, FreshDeviceIdIsStoredOnlyWhenLongerThanTenCharacters) {
    struct Case {
        const char* nativeUuid;
        const char* expected;
        bool stored;
    };
    const Case cases[] = {
        {"3b2f1a9e-77c4-4e1b-9a52-0c6d8e4f1a27", "3b2f1a9e-77c4-4e1b-9a52-0c6d8e4f1a27", true},
        {"0123456789", "0123456789", false},
        {"", "recording-device-id", true}, // no native UUID: the engine's device id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nativeUuid);
        // Without this, the id stored by the previous case would be returned and the native answer
        // ignored.
        PersistHelper::Delete("game_kudid_1_xf");
        mStandIn->SetTextAnswer("GetUUID", c.nativeUuid);
        testsupport::LogCapture log;
        CorvanePlugin& plugin = UseAndroidPlugin();
        EXPECT_EQ(plugin.GetUDID(), c.expected);
        EXPECT_EQ(plugin.GetUDID(), c.expected);
        EXPECT_TRUE(log.Contains(std::string("TT___mUUID ") + c.nativeUuid));
        // The limit is strict: "0123456789" has exactly ten characters, so it is returned but not
        // stored, while the 36-character UUID and the 19-character "recording-device-id" are.
        EXPECT_EQ(PersistHelper::LoadUDID(), c.stored ? c.expected : "");
    }
    // A new bridge reads back the stored id.
    mStandIn->SetTextAnswer("GetUUID", "ffffffff-ffff-ffff-ffff-ffffffffffff");
    EXPECT_EQ(UseAndroidPlugin().GetUDID(), "recording-device-id");
}

TEST_F(CorvanePluginTest, AndroidFactsAreCachedWhileNonEmptyAndVersionCodeWhileNonZero) {
    AndroidPlugin& plugin = UseAndroidPlugin();
    mStandIn->SetTextAnswer("GetLanguage", "fr-FR");
    mStandIn->SetTextAnswer("GetTimeZone", "");
    mStandIn->SetVersionCode(0);
    EXPECT_EQ(plugin.GetLanguage(), "fr-FR");
    EXPECT_EQ(plugin.GetLanguage(), "fr-FR");
    EXPECT_EQ(plugin.GetTimeZone(), "");
    EXPECT_EQ(plugin.GetTimeZone(), "");
    EXPECT_EQ(plugin.GetVersionCode(), 0);
    EXPECT_EQ(plugin.GetVersionCode(), 0);
    mStandIn->SetVersionCode(7);
    EXPECT_EQ(plugin.GetVersionCode(), 7);
    EXPECT_EQ(plugin.GetVersionCode(), 7);
    EXPECT_EQ(mStandIn->CountCalls("GetLanguage"), 1u);
    EXPECT_EQ(mStandIn->CountCalls("GetTimeZone"), 2u);
    // Zero counts as not known yet: the two calls answered with 0 and the first answered with 7
    // reach the native side, and the fourth is served from memory.
    EXPECT_EQ(mStandIn->CountCalls("GetVersionCode"), 3u);

    plugin.LongShakePhone();
    plugin.SendEmail("support@example.com", "hello");
    EXPECT_EQ(mStandIn->Calls()[mStandIn->Calls().size() - 2], (engine::SdkCall{"ShakePhone", "30, 30"}));
    EXPECT_EQ(mStandIn->Calls().back(), (engine::SdkCall{"OpenEmail", "support@example.com, hello"}));
    EXPECT_EQ(mDevice->CountCalls("Vibrate"), 1u);
}

TEST_F(CorvanePluginTest, DesktopBridgeMakesItsIdsFromTheEngineDeviceId) {
    CorvanePlugin::Use(std::make_unique<Corvane::PcPlugin>());
    CorvanePlugin& plugin = CorvanePlugin::current();
    EXPECT_EQ(plugin.GetIdfa(), "debug_idfa_recording-device-id");
    EXPECT_EQ(plugin.GetUDID(), "editor_udid_recording-device-id");
    EXPECT_EQ(PersistHelper::LoadUDID(), "editor_udid_recording-device-id");
    EXPECT_EQ(plugin.GetLanguage(), "ZH-CN");
    EXPECT_EQ(plugin.GetTimeZone(), "Asia/Shanghai");
    EXPECT_EQ(plugin.GetVersionCode(), 1);
    // No recorded call means the desktop bridge builds its answers without the native side.
    EXPECT_EQ(mStandIn->Calls().size(), 0u);
}

} // namespace
