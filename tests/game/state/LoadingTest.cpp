// Plays the shipped loading scene on a headless engine whose configuration server is a loopback server.
#include "game/state/Loading.h"

#include "engine/all/EngineTypes.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/sdk/CorvaneApplication.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TMobileConfig.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/GameTypes.h"
#include "game/state/DownData.h"
#include "game/state/DownWheelData.h"
#include "game/state/DownloadGameData.h"
#include "game/state/DownloadZodiacData.h"
#include "game/state/DownloadingConfig.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "tests/game/state/GameStateGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot()));
        // The server answers every table with its shipped copy, except the ones a test holds back.
        mServer.Server().Get(R"(/config/(\w+)\.txt)", [this](const httplib::Request& req,
                                                             httplib::Response& res) {
            const std::string name = req.matches[1];
            bool hold = false;
            {
                std::lock_guard lock(mMutex);
                hold = mHeld.contains(name);
            }
            if (hold) {
                mServer.HoldUntilReleased();
            }
            std::ifstream in(engine::Resources::DefaultRoot() + "/data/" + name + ".txt", std::ios::binary);
            res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "text/plain");
        });
        ASSERT_TRUE(mServer.Start());
        mSavedUrl = std::exchange(GameConstData::ResourceUrl, mServer.Url("/config/"));
        Corvane::Share::StatisticSpeaker::Clear();
        // The SDK keys are read from the first engine that asks; this engine's shipped copy is the one meant.
        Corvane::TMobileConfig::Unload();
        Corvane::CorvaneSDK::RegisterLooker(mLooker);
    }

    void TearDown() override {
        Corvane::CorvaneSDK::RemoveLooker(mLooker);
        mServer.Release();
        mEngine.reset();
        mServer.Stop();
        GameConstData::ResourceUrl = mSavedUrl;
        GameData::wheelColorList = mWheelColors;
        GameData::curMarqueeCount = mMarqueeCount;
        Corvane::Share::StatisticSpeaker::Clear();
        Corvane::TMobileConfig::Unload();
    }

    // The server's handlers read the same set, hence the lock. A request that has already passed
    // the check is not affected.
    void Hold(const std::string& table) {
        std::lock_guard lock(mMutex);
        mHeld.insert(table);
    }

    // A fresh engine on a fresh data directory whose store holds these values, in the loading scene after
    // its first frame.
    void StartEngine(const std::vector<std::pair<std::string, std::string>>& strings = {},
                     const std::vector<std::pair<std::string, float>>& floats = {}) {
        // The old engine has to go first: replacing mData removes the directory it works in, and
        // assigning the new engine directly would have both alive for a moment.
        mEngine.reset();
        mData = std::make_unique<testsupport::TempDir>();
        mEngine = std::make_unique<engine::Engine>(
            engine::EngineOptions{mData->Str(), "", 5, {engine::RegisterEngineTypes, RegisterGameTypes}});
        // The values go into the store before the scene loads, so that they are already there when
        // its components start.
        for (const auto& [key, value] : strings) {
            mEngine->Settings().SetString(key, value);
        }
        for (const auto& [key, value] : floats) {
            mEngine->Settings().SetFloat(key, value);
        }
        const bool started = Corvane::CorvaneApplication::instance.Get() != nullptr;
        ASSERT_TRUE(mEngine->LoadScene("Loading"));
        mEngine->RunFrame(0.0f);
        // True only if the framework instance was absent before the scene loaded and present after
        // its first frame. It stays false when an earlier test in the process has started the
        // framework.
        mFrameworkStartedHere = !started && Corvane::CorvaneApplication::instance.Get() != nullptr;
    }

    Loading* LoadingComponent() const {
        engine::SceneObject* object = mEngine->Find("Loading");
        return object != nullptr ? object->GetComponent<Loading>() : nullptr;
    }
    std::string SceneName() const { return mEngine->ActiveScene().Name(); }

    testsupport::LogCapture mLog;
    testsupport::LoopbackServer mServer;
    std::mutex mMutex;
    std::set<std::string> mHeld;
    std::string mSavedUrl;
    std::unique_ptr<testsupport::TempDir> mData;
    std::unique_ptr<engine::Engine> mEngine;
    // Copies the table state while the fixture is constructed, before SetUp, and writes it back
    // after TearDown has destroyed the engine.
    GameStateGuard mGuard;
    std::vector<std::string> mReported;
    // Kept as a member so that TearDown can remove the very looker that SetUp registered.
    Corvane::CorvaneSDK::Looker mLooker = [this](std::string name) { mReported.push_back(std::move(name)); };
    bool mFrameworkStartedHere = false;
    // GameStateGuard does not cover the wheel colours or the marquee count, so the fixture saves
    // these two itself.
    const std::vector<int> mWheelColors = GameData::wheelColorList;
    const float mMarqueeCount = GameData::curMarqueeCount;
};

TEST_F(LoadingTest, TheBarFillsOverAHundredFramesAndTheGameSceneFollowsWithTheLoadersKept) {
    StartEngine();
    Loading* loading = LoadingComponent();
    ASSERT_NE(loading, nullptr);
    engine::SceneObject* bar = mEngine->Find("progress_bar");
    engine::SceneObject* particle = mEngine->Find("loading_particle");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(particle, nullptr);
    engine::Text* text = mEngine->Find("txt_loading")->GetComponent<engine::Text>();

    // Frames of no game time: the tables can only come from the server, and the text animation stands at
    // its first step.
    for (int frame = 1; frame <= 100; ++frame) {
        // StartEngine has already run frame 1.
        if (frame > 1) {
            mEngine->RunFrame(0.0f);
        }
        ASSERT_EQ(SceneName(), "Loading") << "frame " << frame;
        EXPECT_EQ(loading->curProgressValue, frame);
        EXPECT_FLOAT_EQ(bar->GetComponent<engine::Image>()->FillAmount(), frame / 100.0f);
        // The particle follows the bar's edge: at frame 50 the fill is 0.5 and x is 0.5 * 520 -
        // 264 = -4, and at frame 100 it is 256.
        EXPECT_FLOAT_EQ(particle->GetTransform().LocalPosition().x, frame / 100.0f * 520.0f - 264.0f);
        EXPECT_FLOAT_EQ(particle->GetTransform().LocalPosition().y, -353.0f);
        EXPECT_EQ(loading->loadingSceneSuccess, frame == 100);
    }
    EXPECT_EQ(text->GetText(), "loading.");
    ASSERT_NE(mEngine->Find("tips"), nullptr) << "the tips show once the start is done";

    // The server answers in real time while game time stands still, so the wait cannot end through
    // the timed fallback.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        mEngine->RunFrame(0.0f);
        return SceneName() == "Velmoor";
    }));
    EXPECT_TRUE(DownData::AllTablesReady());
    EXPECT_EQ(mEngine->Find("txt_loading"), nullptr);

    // The loaders outlive the loading scene on one object, in the order slot, zodiac, config, wheel.
    ASSERT_NE(Loading::downloadGameData.Get(), nullptr);
    ASSERT_NE(Loading::downloadZodiacData.Get(), nullptr);
    ASSERT_NE(Loading::downloadingConfig.Get(), nullptr);
    ASSERT_NE(Loading::downWheelData.Get(), nullptr);
    engine::SceneObject& host = Loading::downloadGameData->Object();
    EXPECT_EQ(host.GetScene(), &mEngine->PersistentScene());
    std::vector<std::string> order;
    for (DownData* loader : host.GetComponents<DownData>()) {
        order.push_back(loader->dataName);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"slot", "zodiac", "config", "wheel"}));
    EXPECT_GT(Loading::downWheelData->DataRowCount(), 0);

    EXPECT_EQ(std::count(mReported.begin(), mReported.end(), "game_start"), 1);
    // The attribution stand-in records events once the framework has started it, which happens once per
    // process: on this engine when this test runs alone (as CTest runs it), on an earlier one otherwise.
    if (mFrameworkStartedHere) {
        std::ifstream events(mData->Path() / "sdk" / "attribution_events.jsonl");
        int starts = 0;
        for (std::string line; std::getline(events, line);) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (event.value("event", "") == "game_start") {
                ++starts;
                EXPECT_EQ(event["values"].value("trigger", "?"), "");
                EXPECT_EQ(event["values"].value("originalResult", ""), "success");
            }
        }
        EXPECT_EQ(starts, 1);
    }
}

TEST_F(LoadingTest, AFullBarWaitsForAHeldBackTableUntilItsShippedCopy) {
    // Set before the engine starts, because the first frame may already request the tables.
    Hold("wheel");
    StartEngine();
    Loading* loading = LoadingComponent();
    ASSERT_NE(loading, nullptr);
    // The three served tables arrive while no game time passes.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        mEngine->RunFrame(0.0f);
        return Loading::downloadGameData.Get() != nullptr && Loading::downloadGameData->IsReady() &&
               Loading::downloadZodiacData->IsReady() && Loading::downloadingConfig->IsReady();
    }));
    const double fallBack = DownData::kFallBackSeconds;
    // Stops about five frames of 0.01 s short of the fallback, so the checks below see a full bar
    // with the wheel table still missing.
    while (mEngine->GetClock().GameTime() < fallBack - 0.05) {
        mEngine->RunFrame(0.01f);
        ASSERT_EQ(SceneName(), "Loading") << "at " << mEngine->GetClock().GameTime() << " s";
    }
    EXPECT_TRUE(loading->loadingSceneSuccess);
    EXPECT_FALSE(Loading::downWheelData->IsReady());
    EXPECT_TRUE(mLog.Contains("the game scene waits for the configuration tables"));

    // Twenty frames add 0.2 s, enough to cross the remaining 0.05 s with some room.
    for (int frame = 0; frame < 20 && SceneName() == "Loading"; ++frame) {
        mEngine->RunFrame(0.01f);
    }
    EXPECT_EQ(SceneName(), "Velmoor");
    EXPECT_GE(mEngine->GetClock().GameTime(), fallBack);
    ASSERT_NE(Loading::downWheelData.Get(), nullptr);
    // The server is still holding the wheel request at this point, so the table can only be ready
    // through the fallback.
    EXPECT_TRUE(Loading::downWheelData->IsReady());
}

TEST_F(LoadingTest, TheStoredWheelColoursAndMarqueeCountAreRestoredBeforeTheGameScene) {
    const std::vector<int> defaults = GameData::wheelColorList;
    ASSERT_EQ(defaults, (std::vector<int>{1, 2, 1, 0, 1, 0}));
    // Each box takes its readable entry; a bad or missing one keeps that box's default and is named.
    struct Case {
        const char* stored;
        std::vector<int> colours;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"0,0,0,1,1,1", {0, 0, 0, 1, 1, 1}, {}},
        {"", defaults, {}},
        {"2,2,2,2,2,2,0", {2, 2, 2, 2, 2, 2}, {"the entries after the sixth are ignored"}},
        {"0,1,2", {0, 1, 2, 0, 1, 0}, {"box 3 has nothing", "box 4 has nothing", "box 5 has nothing"}},
        {"0,1,x,0,2,0",
         {0, 1, 1, 0, 2, 0},
         {"box 2 has \"x\", not a wheel colour (0, 1 or 2); it keeps colour 1"}},
        {"0,1,7,0,1,-1", {0, 1, 1, 0, 1, 0}, {"box 2 has \"7\"", "box 5 has \"-1\""}},
        {",0,0,0,0,0", {1, 0, 0, 0, 0, 0}, {"box 0 has \"\""}},
        {"junk", defaults, {"box 0 has \"junk\"", "box 5 has nothing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameData::wheelColorList = defaults;
        GameData::curMarqueeCount = 0.0f;
        mLog.Clear();
        StartEngine({{"wheelColoreList", c.stored}}, {{"curMarqueeCount", 12.0f}});
        EXPECT_EQ(GameData::wheelColorList, c.colours);
        EXPECT_EQ(mLog.Contains("\"wheelColoreList\""), !c.said.empty());
        for (const std::string& said : c.said) {
            EXPECT_TRUE(mLog.Contains(said)) << said;
        }
        EXPECT_FLOAT_EQ(GameData::curMarqueeCount, 12.0f);
    }
}

} // namespace
