/*
 * Applies deployment settings to the static address fields of `GameConstData` and `GameData` and
 * checks both values and warnings. The first test uses the shipped defaults and expects no
 * warning, and the second uses an incomplete set and expects one for each gap. Because the fields
 * outlive a test, the second one applies the defaults again at its end.
 */
#include "game/state/GameConstData.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Resources.h"
#include "game/state/GameData.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(GameConstDataTest, ShippedSettingsGiveEveryDeploymentAddress) {
    engine::DeploymentSettings settings;
    ASSERT_TRUE(settings.LoadDefaults(engine::Resources::DefaultRoot()));
    testsupport::LogCapture log;
    GameConstData::ApplySettings(settings);
    // The streamed text is evaluated only when the check fails, so `front()` isn't called on an
    // empty list.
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
    // Only two settings are present, and the address lacks the "config/" ending. The other four
    // keys must each be reported as missing.
    settings.Set("appId", "app-7");
    settings.Set("resourceUrl", "http://10.0.0.9/tables/");
    testsupport::LogCapture log;
    GameConstData::ApplySettings(settings);
    EXPECT_EQ(GameConstData::AppId, "app-7");
    EXPECT_EQ(GameConstData::ResourceUrl, "http://10.0.0.9/tables/") << "kept, but flagged";
    EXPECT_EQ(GameConstData::MarketActivity, "");
    EXPECT_EQ(GameData::PlatformSwitchUrl, "");
    const std::vector<std::string> warnings = log.Warnings();
    // Looks for the exact text anywhere in the list, so the order of the warnings doesn't matter.
    const auto warned = [&](const std::string& text) {
        return std::find(warnings.begin(), warnings.end(), text) != warnings.end();
    };
    for (const char* key : {"appPackage", "exchangeUrl", "marketActivityUrl", "platformSwitchUrl"}) {
        EXPECT_TRUE(warned("deployment setting \"" + std::string(key) + "\" is missing; it reads as \"\""))
            << key << " in " << testing::PrintToString(warnings);
    }
    EXPECT_TRUE(
        warned("deployment setting \"resourceUrl\" does not end in \"config/\": http://10.0.0.9/tables/"))
        << testing::PrintToString(warnings);

    ASSERT_TRUE(settings.LoadDefaults(engine::Resources::DefaultRoot()));
    GameConstData::ApplySettings(settings);
}

} // namespace
