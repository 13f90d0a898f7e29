/*
 * Exercises the advert test bench both through clicks on its buttons and through direct calls. The
 * fixture points the file-server setting at a fixed address, MakeBench builds a canvas with a
 * bound bench, and the tests compare the resulting list address, the active advert runtime and the
 * logged results. One test leaves the advert manager unstarted and another starts it first,
 * because the bench's Init behaves differently in the two cases.
 */
#include "framework/sdk/TestAds.h"

#include "engine/all/EngineTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/sdk/DummyRuntime.h"
#include "framework/sdk/PcRuntime.h"
#include "tests/framework/sdk/AdManagerFixture.h"
#include "tests/support/LogCapture.h"

using Corvane::AdRuntime;
using Corvane::AdType;
using Corvane::AdUnit;
using Corvane::CorvaneAd;
using Corvane::TestAds;

namespace {

class TestAdsTest : public adtest::AdManagerFixture {
protected:
    TestAdsTest() : AdManagerFixture({engine::RegisterEngineTypes}) {
        // The deployment settings are shared by the whole process, so the previous value is read
        // before it is replaced and is put back by the destructor.
        mServerBefore = engine::DeploymentSettings::Instance().Find(TestAds::kServerSetting);
        engine::DeploymentSettings::Instance().Set(TestAds::kServerSetting, "http://127.0.0.1:9/files");
    }
    ~TestAdsTest() override {
        // A setting that was absent before comes back as an empty one.
        engine::DeploymentSettings::Instance().Set(TestAds::kServerSetting, mServerBefore.value_or(""));
        CorvaneAd::customAdUrl.clear();
    }

    /// A test bench on a canvas whose "showReward" and "init" buttons are bound to it.
    TestAds& MakeBench() {
        engine::SceneObject* root = mEngine.CreateObject("bench");
        // Kept inactive while it is assembled, so the bench does not come to life before initBtn
        // and showRewardBtn point at their buttons.
        root->SetActive(false);
        root->AddComponent<engine::Canvas>();
        auto* bench = root->AddComponent<TestAds>();
        // The two offsets, 200 above and 200 below, keep the buttons apart so that neither covers
        // the other when it is clicked.
        const auto button = [&](const char* pName, float pY) {
            engine::SceneObject* object = mEngine.CreateObject(pName, root);
            engine::RectTransform::Of(*object).SetAnchoredPosition({0.0f, pY});
            object->AddComponent<engine::Image>();
            object->AddComponent<engine::Button>();
            return object;
        };
        bench->initBtn.Set(button("init", 200.0f));
        bench->showRewardBtn.Set(button("showReward", -200.0f));
        root->SetActive(true);
        return *bench;
    }

    std::optional<std::string> mServerBefore;
};

// A missing slash at the end of the server address is added, and an empty address gives an empty
// list address instead of a bare file name.
TEST_F(TestAdsTest, TheListSitsOnTheFileServer) {
    EXPECT_EQ(TestAds::ListUrl("http://h/ads/"), "http://h/ads/ac_android.json");
    EXPECT_EQ(TestAds::ListUrl("http://h/ads"), "http://h/ads/ac_android.json");
    EXPECT_EQ(TestAds::ListUrl(""), "");
}

TEST_F(TestAdsTest, WithoutAStartedManagerInitSetsTheListButFindsNoAdapter) {
    testsupport::LogCapture log;
    TestAds& bench = MakeBench();
    ASSERT_EQ(mEngine.Service<engine::EventSystem>().ClickByPath("bench/init"), "");
    mEngine.RunFrame(adtest::kDt);
    EXPECT_EQ(CorvaneAd::customAdUrl, "http://127.0.0.1:9/files/ac_android.json");
    EXPECT_TRUE(log.Contains("找不到广告SDK AdTiming"));
    // Init has found no adapter, so the dummy runtime is still active and both shows below answer
    // Loading.
    EXPECT_NE(dynamic_cast<Corvane::Internal::DummyRuntime*>(&CorvaneAd::instance()), nullptr);
    ASSERT_EQ(mEngine.Service<engine::EventSystem>().ClickByPath("bench/showReward"), "");
    mEngine.RunFrame(adtest::kDt);
    EXPECT_TRUE(log.Contains("ShowReward Result=Loading"));
    bench.ShowFull();
    EXPECT_TRUE(log.Contains("ShowFull Result=Loading"));
}

TEST_F(TestAdsTest, WithTheGamesManagerStartedInitChangesOnlyTheListAddress) {
    testsupport::LogCapture log;
    CorvaneAd::Init(AdRuntime::Editor, {AdUnit(AdType::Reward, "r1"), AdUnit(AdType::Full, "f1")}, true);
    TestAds& bench = MakeBench();
    bench.Init();
    EXPECT_EQ(CorvaneAd::customAdUrl, "http://127.0.0.1:9/files/ac_android.json");
    EXPECT_NE(dynamic_cast<Corvane::Internal::PcRuntime*>(&CorvaneAd::instance()), nullptr);
    EXPECT_EQ(CorvaneAd::instance().AllInst().size(), 2u) << "the network was ready before the address";
    // Both units must have loaded before the shows; otherwise they would answer Loading instead of
    // None.
    ASSERT_TRUE(RunUntil([this] { return mLoaded.size() == 2; }, 1.0));

    bench.ShowReward();
    bench.ShowFull();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("ShowFull Result=None"); }, 1.0));
    EXPECT_TRUE(log.Contains("ShowReward Result=None"));
    EXPECT_TRUE(log.Contains("TestAds: an advert is ready: Reward"));
}

} // namespace
