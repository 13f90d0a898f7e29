#include "game/state/GameConstData.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Resources.h"
#include "game/state/GameData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(GameConstDataTest, ShippedSettingsGiveEveryDeploymentAddress) {
    engine::DeploymentSettings settings;
    ASSERT_TRUE(settings.LoadDefaults(engine::Resources::DefaultRoot()));
    testsupport::LogCapture log;
    GameConstData::ApplySettings(settings);
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    EXPECT_FALSE(GameConstData::AppId.empty());
    EXPECT_FALSE(GameConstData::AppPackage.empty());
    EXPECT_TRUE(GameConstData::ResourceUrl.ends_with("config/"));
    EXPECT_TRUE(GameConstData::ExchangelUrl.ends_with("cash.html?"));
    EXPECT_TRUE(GameConstData::MarketActivity.ends_with("Prod/marketingActivity/"));
    EXPECT_TRUE(GameData::PlatformSwitchUrl.ends_with("index.html?a="));
}

TEST(GameConstDataTest, MissingOrOddSettingsAreFlagged) {
    engine::DeploymentSettings settings;
    settings.Set("appId", "app-7");
    settings.Set("resourceUrl", "http://10.0.0.9/tables/");
    testsupport::LogCapture log;
    GameConstData::ApplySettings(settings);
    EXPECT_EQ(GameConstData::AppId, "app-7");
    EXPECT_EQ(GameConstData::ResourceUrl, "http://10.0.0.9/tables/") << "kept, but flagged";
    EXPECT_EQ(GameConstData::MarketActivity, "");
    EXPECT_EQ(GameData::PlatformSwitchUrl, "");
    // appPackage, exchangeUrl, marketActivityUrl and platformSwitchUrl missing; resourceUrl's ending.
    EXPECT_EQ(log.Warnings().size(), 5u);

    ASSERT_TRUE(settings.LoadDefaults(engine::Resources::DefaultRoot()));
    GameConstData::ApplySettings(settings);
}

} // namespace
