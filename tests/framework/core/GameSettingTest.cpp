/*
 * Checks the settings read from setting.json, the platform flags and the paths built from the
 * engine's directories. The settings tests write a file into a temporary assets directory, load it
 * and then compare the values and the logged errors. Settings and flags are static and outlive a
 * test, so they are cleared or set back around the tests that change them.
 */
#include "framework/core/GameSetting.h"
#include "framework/core/GameConfig.h"
#include "framework/core/GamePath.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Corvane::GameConfig;
using Corvane::GamePath;
using Corvane::GameSetting;

namespace {

class GameSettingTest : public ::testing::Test {
protected:
    // Cleared before the test as well as after it, because a key left over from elsewhere would
    // make Load stop with an "already set" error.
    void SetUp() override { GameSetting::Clear(); }
    void TearDown() override { GameSetting::Clear(); }

    /// An engine whose shipped assets are the temporary directory holding `text` as setting.json.
    void ShipSetting(const std::string& text) {
        // Opening the stream truncates the file, so each call replaces the text of the one before.
        // The temporary closes at the end of the statement, before any Load.
        std::ofstream(mAssets.File("setting.json"), std::ios::binary) << text;
        // Made once and kept: later calls change only the file, which the same engine finds in its
        // assets directory.
        if (!mEngine) {
            mEngine = std::make_unique<engine::Engine>(engine::EngineOptions{mData.Str(), mAssets.Str(), 1});
        }
    }

    testsupport::TempDir mData;
    testsupport::TempDir mAssets;
    // Declared after the two directories, so it is destroyed before they are.
    std::unique_ptr<engine::Engine> mEngine;
    testsupport::LogCapture mLog;
};

TEST_F(GameSettingTest, ValuesOfTheAndroidMemberAreKeptAsText) {
    // Before any load, a key reads as "NONE", the same answer as for one the file does not have,
    // like serverApi below.
    EXPECT_EQ(GameSetting::GetData("gameId"), "NONE");
    ShipSetting(R"({"android":{"gameId":1001,"version":"1.2","subGameVersion":2.5,"hallVersion":true},
                    "ios":{"gameId":"other"}})");
    GameSetting::Load(); // a readable file is taken in at once
    // The number 1001 becomes text, and the "other" under "ios" is passed over.
    EXPECT_EQ(GameSetting::gameId(), "1001");
    EXPECT_EQ(GameSetting::version(), "1.2");
    EXPECT_EQ(GameSetting::subGameVersion(), "2.5");
    EXPECT_EQ(GameSetting::hallVersion(), "true");
    EXPECT_EQ(GameSetting::serverApi(), "NONE");
    EXPECT_TRUE(mLog.Errors().empty());
}

TEST_F(GameSettingTest, MalformedFilesAreLoggedAndReadAsNothing) {
    const std::string notJson = "[Corvane] -->GameSetting: setting.json is not valid JSON: ";
    const std::string noAndroid = "[Corvane] -->GameSetting: setting.json has no \"android\" object ";
    struct Case {
        const char* text;
        const std::string& fault; // how the one error line begins after its time stamp
    };
    // The third text follows the JSON grammar, but 1e999 is beyond the range of a double and
    // counts as not valid. The last three do parse, yet hold an array, no "android" member, or a
    // string in its place.
    const Case cases[] = {
        {"not json", notJson},
        {R"({"android":{"gameId":)", notJson},
        {R"({"android":{"gameId":1e999}})", notJson},
        {R"([1, 2])", noAndroid},
        {R"({"ios":{"gameId":"1"}})", noAndroid},
        {R"({"android":"1001"})", noAndroid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Drops the error of the case before, so that exactly one is expected each time.
        mLog.Clear();
        ShipSetting(c.text);
        GameSetting::Load();
        const std::vector<std::string> errors = mLog.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_EQ(GameSetting::gameId(), "NONE");
    }

    mLog.Clear();
    ShipSetting("");
    GameSetting::Load();
    EXPECT_TRUE(mLog.Errors().empty()) << "an empty file is nothing to read";
}

TEST_F(GameSettingTest, AKeyReadTwiceStopsTheReadingAndKeepsWhatCameBefore) {
    ShipSetting(R"({"android":{"zeta":"1","gameId":"7"}})");
    GameSetting::Load();
    // Loaded on top of the first file with no Clear between, which is what makes "gameId" a key
    // read twice.
    ShipSetting(R"({"android":{"alpha":"3","gameId":"8","beta":"4"}})");
    GameSetting::Load();
    const std::vector<std::string> errors = mLog.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Corvane] -->GameSetting: the setting \"gameId\" is already set "),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(GameSetting::GetData("alpha"), "3"); // before the fault in the file's order
    EXPECT_EQ(GameSetting::gameId(), "7");
    // Shows that the members are taken in the file's order: sorted by name, "beta" would come
    // before "gameId" and would have been stored.
    EXPECT_EQ(GameSetting::GetData("beta"), "NONE");
}

TEST_F(GameSettingTest, MissingFileIsLoggedAfterTheRetryAndReadsAsNothing) {
    mEngine = std::make_unique<engine::Engine>(engine::EngineOptions{mData.Str(), mAssets.Str(), 1});
    GameSetting::Load();
    // Long enough for the second attempt and the wait after it, since the error is logged for the
    // last attempt only.
    mEngine->RunFrames(45);
    const std::vector<std::string> errors = mLog.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Corvane] -->FileLoader: cannot read \"" + mAssets.File("setting.json") +
                             "\" (attempt 2): the file does not exist "),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(GameSetting::gameId(), "NONE");
}

TEST_F(GameSettingTest, ShippedSettingFileNamesTheGame) {
    engine::Engine shipped; // the source tree's assets
    GameSetting::Load();
    EXPECT_TRUE(mLog.Errors().empty());
    for (const std::string& value :
         {GameSetting::version(), GameSetting::codeVersion(), GameSetting::gameId(), GameSetting::appKey(),
          GameSetting::hallVersion(), GameSetting::subGameId(), GameSetting::subGameVersion(),
          GameSetting::serverApi()}) {
        // A key missing from the file would read as "NONE", so this proves that all eight are
        // there.
        EXPECT_NE(value, "NONE");
        EXPECT_FALSE(value.empty());
    }
}

TEST(GameConfigTest, DesktopRunsWithTheEditorFlagsAndTallScreensAreFullScreen) {
    // Init can raise this flag but does not lower it, so a value left by earlier code would spoil
    // the checks below.
    GameConfig::isFullScreen = false;
    GameConfig::Init();
    EXPECT_TRUE(GameConfig::isEditor);
    EXPECT_FALSE(GameConfig::isWin || GameConfig::isAndroid || GameConfig::isIOS || GameConfig::isMobile ||
                 GameConfig::isIphoneX || GameConfig::assetBundleMode || GameConfig::usePatch ||
                 GameConfig::useMix);
    EXPECT_FALSE(GameConfig::isFullScreen) << "the 720 x 1280 reference screen";
    EXPECT_EQ(GameConfig::osName, "android");

    GameConfig::Init(1080, 1920);
    EXPECT_FALSE(GameConfig::isFullScreen);
    // The height is 2.0 times the width here, against about 1.78 for both 1080 x 1920 and 720 x
    // 1280.
    GameConfig::Init(1080, 2160);
    EXPECT_TRUE(GameConfig::isFullScreen);
    GameConfig::Init(1080, 1920);
    EXPECT_TRUE(GameConfig::isFullScreen) << "never set back";
    // Set back by hand for the tests that follow, because another Init would leave it true.
    GameConfig::isFullScreen = false;
}

TEST(GamePathTest, PathsLieInTheEnginesAssetsDirectory) {
    testsupport::TempDir data;
    testsupport::TempDir assets;
    engine::Engine engine(engine::EngineOptions{data.Str(), assets.Str(), 1});
    GameConfig::Init();
    EXPECT_EQ(GamePath::settingFilePath(), assets.Str() + "/setting.json");
    EXPECT_EQ(GamePath::rawAssetsPath(), assets.Str() + "/res");
    // Unlike the two paths above, this one is relative and does not start with the assets
    // directory.
    EXPECT_EQ(GamePath::cacheAssetPath(), "AssetBundles/cache/android");
}

} // namespace
