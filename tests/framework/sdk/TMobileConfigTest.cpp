/*
 * Checks how the table of SDK rows is parsed, looked up and kept, and how ad unit ids are split.
 * Parse is tested on literal text, while current() is tested through the asset file that an engine
 * finds under its assets root. Placeholders such as ${test.key} are filled from the process-wide
 * deployment settings, so those have to be set before the configuration is read.
 */
#include "framework/sdk/TMobileConfig.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/AdUnit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using Corvane::AdType;
using Corvane::AdUnit;
using Corvane::TMobileConfig;
using Corvane::TMobileData;
using Corvane::TMobilePlatform;
using Corvane::TMobileState;

namespace {

// Reloads the default settings and drops the loaded configuration before and after each test. Both
// live in process-wide state, which one test would otherwise hand on to the next.
class TMobileConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot()));
        TMobileConfig::Unload();
    }
    void TearDown() override {
        TMobileConfig::Unload();
        engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot());
    }
};

TEST_F(TMobileConfigTest, ShippedAssetTakesItsIdsAndKeysFromTheDeploymentSettings) {
    engine::DeploymentSettings& settings = engine::DeploymentSettings::Instance();
    settings.Set("sdk.appsflyer.devKey", "deploy-dev-key");
    engine::Engine engine;

    TMobileConfig& config = TMobileConfig::current();
    // The same address twice shows that the loaded configuration is kept between calls.
    EXPECT_EQ(&config, &TMobileConfig::current());
    EXPECT_EQ(config.GetAppKey(TMobilePlatform::TAppsflyer), "deploy-dev-key");
    EXPECT_EQ(config.GetAppId(TMobilePlatform::TBugly), settings.Get("sdk.bugly.appId"));
    EXPECT_EQ(config.GetAppId(TMobilePlatform::TOneSignal), settings.Get("sdk.onesignal.appId"));
    EXPECT_EQ(config.GetAppKey(TMobilePlatform::TMaxSdk), settings.Get("sdk.max.sdkKey"));
    for (TMobilePlatform platform : {TMobilePlatform::TBugly, TMobilePlatform::TAppsflyer,
                                     TMobilePlatform::TOneSignal, TMobilePlatform::TMaxSdk}) {
        EXPECT_TRUE(config.HasAddSDK(platform));
        const TMobileData* row = config.GetSDKData(platform);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->sdkId.size(), TMobileData::kIdCount);
        EXPECT_EQ(row->param.size(), TMobileData::kParamCount);
    }
    // A platform without a row gives null here, while GetAppId throws for one, as the next test
    // shows for TBugly.
    EXPECT_EQ(config.GetSDKData(TMobilePlatform::TIronSource), nullptr);
    EXPECT_FALSE(config.HasAddSDK(TMobilePlatform::TIronSource));
}

TEST_F(TMobileConfigTest, RowsMapFirstForDataAndLastForIdsAndBadRowsAreLeftOut) {
    engine::DeploymentSettings::Instance().Set("test.key", "from-settings");
    testsupport::LogCapture log;
    std::string error;
    auto config = TMobileConfig::Parse(R"({"allSDK": [
        {"platform": "TAppsflyer", "state": "None", "sdkKey": ["", "first", ""]},
        {"platform": "TAppsflyer", "state": "Add", "sdkKey": ["", "${test.key}", ""], "sdkId": ["only"]},
        {"platform": "TWhatever", "state": "Add"},
        {"platform": "TBugly", "state": "Add", "sdkId": [1, 2, 3]},
        {"platform": "TOneSignal", "state": "Add", "sdkId": ["", "${no.such.key}", ""]},
        7
    ]})",
                                       error);
    ASSERT_TRUE(config.has_value()) << error;
    // Of six rows, the unknown platform, the list of numbers and the bare 7 are left out. Two
    // TAppsflyer rows and the TOneSignal row remain.
    ASSERT_EQ(config->allSDK.size(), 3u);
    // The two TAppsflyer rows disagree on purpose. GetSDKData returns the earlier one, with key
    // "first" and state None, while GetAppKey reads the later one, whose placeholder becomes
    // "from-settings". In both, the middle of the three entries is the one in use.
    EXPECT_EQ(config->GetSDKData(TMobilePlatform::TAppsflyer)->GetAppKey(), "first");
    EXPECT_EQ(config->GetSDKData(TMobilePlatform::TAppsflyer)->state, TMobileState::None);
    EXPECT_EQ(config->GetAppKey(TMobilePlatform::TAppsflyer), "from-settings");
    // An id list shorter than three reads as "" for the entry in use.
    EXPECT_EQ(config->GetAppId(TMobilePlatform::TAppsflyer), "");
    // The None in the earlier row does not hide the Add in the later one.
    EXPECT_TRUE(config->HasAddSDK(TMobilePlatform::TAppsflyer));
    // A placeholder without a setting reads as "" and leaves a log line; the row itself is kept.
    EXPECT_EQ(config->GetAppId(TMobilePlatform::TOneSignal), "");
    EXPECT_TRUE(log.Contains("\"no.such.key\", which is not set"));
    // Row numbers in the log count from 0, so the third entry is row 2.
    EXPECT_TRUE(log.Contains("row 2 names the unknown platform \"TWhatever\""));
    EXPECT_TRUE(log.Contains("row 3 has an id, key or parameter list that is not a list of texts"));
    EXPECT_TRUE(log.Contains("row 5 is not an object"));
    EXPECT_THROW(config->GetAppId(TMobilePlatform::TBugly), Corvane::TLogger::Exception);

    // Three ways to fail as a whole: text that is not JSON, a root that is not an object, and an
    // "allSDK" that is not a list.
    for (const char* text : {"not json", "[]", R"({"allSDK": {}})"}) {
        EXPECT_FALSE(TMobileConfig::Parse(text, error).has_value()) << text;
    }
}

TEST_F(TMobileConfigTest, MissingOrUnreadableAssetRaisesTheConfigurationError) {
    testsupport::TempDir assets;
    engine::Engine engine(engine::EngineOptions{"", assets.Str(), 1});
    testsupport::LogCapture log;
    try {
        TMobileConfig::current();
        FAIL() << "a missing asset must raise";
    } catch (const Corvane::TLogger::Exception& ex) {
        EXPECT_STREQ(ex.what(), "TT_CorvaneMobile 配置文件找不到");
    }
    // A failed load is not kept. The next current() reads the file again, which is why the good
    // asset written further down is picked up in the same process.
    std::ofstream(assets.Path() / "CorvaneMobile.asset") << "{ broken";
    EXPECT_THROW(TMobileConfig::current(), Corvane::TLogger::Exception);
    EXPECT_TRUE(log.Contains("is unreadable: not valid JSON"));

    std::ofstream(assets.Path() / "CorvaneMobile.asset") << R"({"allSDK": [{"platform": "TMaxSdk"}]})";
    // A row that names just its platform is accepted; state and lists may be absent.
    EXPECT_NE(TMobileConfig::current().GetSDKData(TMobilePlatform::TMaxSdk), nullptr);
}

TEST(AdUnitTest, IdsAreSplitOnSemicolonsWithoutEmptyPieces) {
    struct Case {
        const char* ids;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"3f9a0c6e1b7d4a25", {"3f9a0c6e1b7d4a25"}},
        {"a;b", {"a", "b"}},
        {";;a;;b;", {"a", "b"}},
        {"", {}},
        {";", {}},
    };
    for (const Case& c : cases) {
        AdUnit unit(AdType::Reward, c.ids);
        EXPECT_EQ(unit.type, AdType::Reward);
        // ";;a;;b;" splits into "", "", "a", "", "b" and "", of which "a" and "b" are kept in
        // their order.
        EXPECT_EQ(unit.ids, c.expected) << c.ids;
    }
}

} // namespace
