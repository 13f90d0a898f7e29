/*
 * Tests the self-served rewarded advert from list download to closed player, using a real HTTP
 * server on loopback and files in a cache folder. SetUp serves the list, video and icon and
 * installs the advert's provider; a test then chooses list answers, failing paths or precached
 * files before it starts the manager. RunFramesUntil advances game time while network answers
 * arrive, and the tests compare the requests, cache contents, player view and show answers. The
 * advert's provider and list address are static, so TearDown clears them.
 */
#include "framework/sdk/TyRewardVideoInst.h"

#include "engine/all/EngineTypes.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/AnalyticsStandIn.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/TrackingSdks.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "framework/core/BoolLock.h"
#include "framework/sdk/AdVideoPlayer.h"
#include "framework/sdk/CorvaneApplication.h"
#include "framework/sdk/FrameworkTypes.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "framework/sdk/TLFireBase.h"
#include "framework/share/NetMgr.h"
#include "tests/framework/sdk/AdManagerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/WaitUntil.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using Corvane::AdErrorCode;
using Corvane::AdLifeState;
using Corvane::AdRuntime;
using Corvane::AdType;
using Corvane::AdUnit;
using Corvane::CorvaneAd;
using Corvane::Internal::AdVideoPlayer;
using Corvane::Internal::TyRewardVideoInst;

namespace fs = std::filesystem;

namespace {

// A missing sample becomes an empty string, which SetUp then reports before any test relies on it.
std::string SampleFile(const char* pName) {
    return engine::Resources::ReadFile(engine::Resources::DefaultRoot() + "/adverts/" + pName).value_or("");
}

/// The self-served advert against a file server on loopback that serves the list, the sample video and
/// its icon, with the framework's player view in the engine.
class TyRewardVideoInstTest : public adtest::AdManagerFixture {
protected:
    TyRewardVideoInstTest()
        : AdManagerFixture({engine::RegisterEngineTypes, Corvane::RegisterFrameworkTypes}) {}

    void SetUp() override {
        ASSERT_TRUE(engine::DeploymentSettings::Instance().LoadDefaults(engine::Resources::DefaultRoot()));
        mVideo = SampleFile("advert.mp4");
        mIcon = SampleFile("advert_icon.png");
        ASSERT_FALSE(mVideo.empty());
        ASSERT_FALSE(mIcon.empty());
        httplib::Server& server = mServer.Server();
        server.Get("/ads/ac_android.json", [this](const httplib::Request& req, httplib::Response& res) {
            // The server answers on its own threads while the test thread reads and changes the
            // same lists, so each access to the request log, list answers and failing paths takes
            // this mutex.
            std::lock_guard lock(mMutex);
            mRequests.push_back(req.path);
            // Until a test calls AnswerList the list does not exist on the server.
            if (mListAnswers.empty()) {
                res.status = 404;
                return;
            }
            const std::string answer = mListAnswers.front();
            // Answers are used up from the front, but the last one stays and is repeated. With
            // three answers, the first and second requests get the first two and each later
            // request gets the third.
            if (mListAnswers.size() > 1) {
                mListAnswers.erase(mListAnswers.begin());
            }
            res.set_content(answer, "application/json");
        });
        // Builds a handler that keeps its own copy of the body, so one function serves both the
        // video and the icon whatever id the path names.
        const auto file = [this](const std::string& pBody, const char* pType) {
            return [this, pBody, pType](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mMutex);
                // Recorded before the failure check, so failed attempts are counted too. The path
                // excludes the query, so an icon asked for with ?size=72 is logged and matched
                // without it.
                mRequests.push_back(req.path);
                if (mFailing.contains(req.path)) {
                    res.status = 500;
                    return;
                }
                res.set_content(pBody, pType);
            };
        };
        server.Get(R"(/ads/video/.+)", file(mVideo, "video/mp4"));
        server.Get(R"(/ads/icon/.+)", file(mIcon, "image/png"));
        // One request per connection: the engine, and with it the client, outlives the server here.
        server.set_keep_alive_max_count(1);
        ASSERT_TRUE(mServer.Start());
        TyRewardVideoInst::Install();
        // The server has to be running first, since the address includes the port it listens on,
        // and the address has to be in place before a test starts the manager.
        CorvaneAd::SetCustomAds(mServer.Url("/ads/ac_android.json"));
    }

    void TearDown() override {
        CorvaneAd::SetCustomInstProvider({});
        CorvaneAd::customAdUrl.clear();
    }

    /// A list entry of the file server; its icon address carries a query.
    nlohmann::json Entry(const std::string& pId) const {
        return {{"id", pId},
                {"url", mServer.Url("/ads/video/" + pId)},
                {"icon", mServer.Url("/ads/icon/" + pId + "_icon.png?size=72")},
                {"target", "https://example.com/" + pId}};
    }
    std::string List(const std::vector<nlohmann::json>& pEntries) const {
        return nlohmann::json{{"allAds", pEntries}}.dump();
    }
    // Replaces the answers not yet used; call it before the manager starts, or the first list
    // request gets a 404.
    void AnswerList(std::vector<std::string> pAnswers) {
        std::lock_guard lock(mMutex);
        mListAnswers = std::move(pAnswers);
    }
    // Takes the request path without host or query, in the form the handlers log and compare.
    void Fail(const std::string& pPath, bool pFailing) {
        std::lock_guard lock(mMutex);
        if (pFailing) {
            mFailing.insert(pPath);
        } else {
            mFailing.erase(pPath);
        }
    }
    // Returns a copy made under the lock, so the caller can go through it while the server keeps
    // adding requests.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mMutex);
        return mRequests;
    }
    size_t RequestsOf(const std::string& pPath) {
        const std::vector<std::string> all = Requests();
        return static_cast<size_t>(std::count(all.begin(), all.end(), pPath));
    }

    /// The files of the cache folder, by name.
    std::set<std::string> Cached() const {
        std::set<std::string> names;
        // With the error code the iterator does not throw when the folder does not exist yet; the
        // result is then an empty set.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(mData.Path() / "ads", ec)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    /// Puts an entry's video and icon in the cache, as a previous run would have left them.
    void Precache(const std::string& pId) {
        fs::create_directories(mData.Path() / "ads");
        std::ofstream(mData.Path() / "ads" / (pId + ".mp4"), std::ios::binary) << mVideo;
        std::ofstream(mData.Path() / "ads" / (pId + "_icon.png"), std::ios::binary) << mIcon;
    }

    /// Starts the manager with only the self-served advert.
    TyRewardVideoInst& StartAlone() {
        CorvaneAd::Init(AdRuntime::Editor, {}, true);
        auto* inst = dynamic_cast<TyRewardVideoInst*>(CorvaneAd::instance().GetInst(TyRewardVideoInst::kId));
        // A non-fatal check, because the fatal form needs a function that returns void.
        EXPECT_NE(inst, nullptr);
        return *inst;
    }

    /// Runs frames, letting loopback answers arrive between them, until `done` holds (a real-time limit
    /// only ends a hung test).
    bool RunFramesUntil(const std::function<bool()>& done) {
        return testsupport::WaitUntil(
            [&] {
                // Each poll moves game time on by kDt whatever the real time is, so back-offs and
                // countdowns measured in game time do not depend on how fast the machine runs.
                mEngine.RunFrame(adtest::kDt);
                return done();
            },
            std::chrono::seconds(60));
    }

    // Also finds the view while it is inactive; the tests use this to check that it exists but is
    // hidden.
    engine::SceneObject* View() const { return mEngine.FindAny(AdVideoPlayer::kTemplateName); }
    // The path is relative to the player view. An empty result means that the click went through;
    // otherwise the text says why not.
    std::string Click(const std::string& pPath) {
        return mEngine.Service<engine::EventSystem>().ClickByPath(std::string(AdVideoPlayer::kTemplateName) +
                                                                  "/" + pPath);
    }
    // False for a missing view or part as well as for a hidden one. It looks at the whole
    // hierarchy, so an active part under a hidden view does not count as shown.
    bool Shown(const std::string& pPath) const {
        engine::SceneObject* view = View();
        engine::SceneObject* part = view != nullptr ? view->FindChild(pPath) : nullptr;
        return part != nullptr && part->ActiveInHierarchy();
    }

    testsupport::LoopbackServer mServer;
    std::string mVideo;
    std::string mIcon;
    std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::vector<std::string> mListAnswers;
    std::set<std::string> mFailing;
};

TEST_F(TyRewardVideoInstTest, AfterTheFrameworkStartTheManagerMakesTheSelfServedAdvertLast) {
    // The framework starts once per process, so after an earlier start this test could not see the
    // start install the provider.
    if (Corvane::BoolLock::Contains(Corvane::CorvaneApplication::kInitLock)) {
        GTEST_SKIP() << "the framework has already started in this process";
    }
    // Takes away the provider that SetUp installed. Whatever makes the self-served advert below
    // must therefore come from the framework's own start.
    CorvaneAd::SetCustomInstProvider({});
    Corvane::CorvaneApplication::InitAsync(nullptr);
    CorvaneAd::Init(AdRuntime::Editor, {AdUnit(AdType::Reward, "r1"), AdUnit(AdType::Full, "f1")}, false);
    const auto& all = CorvaneAd::instance().AllInst();
    // Two network units plus the self-served advert, which is made after them.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back()->id, TyRewardVideoInst::kId);
    EXPECT_NE(dynamic_cast<TyRewardVideoInst*>(all.back().get()), nullptr);
    EXPECT_EQ(all.back()->curType, AdType::Reward);
}

// Three usable entries and one whose id would leave the cache folder. The seven requests are the
// list plus two files for each of a, b and c, so the rejected entry is not even downloaded
// although its addresses are valid.
TEST_F(TyRewardVideoInstTest, TheCacheFillsOneEntryAtATimeAndReportsALoadAfterTheFirst) {
    testsupport::LogCapture log;
    nlohmann::json escaping = Entry("x");
    escaping["id"] = "../../outside";
    AnswerList({List({Entry("a"), escaping, Entry("b"), Entry("c")})});
    std::vector<std::set<std::string>> cachedAtLoad;
    // Takes a snapshot of the cache at the moment of each load report, which later shows how far
    // the downloads had come.
    const Corvane::SdkEvent<AdType>::Listener onLoaded = [this, &cachedAtLoad](AdType) {
        cachedAtLoad.push_back(Cached());
    };
    CorvaneAd::onAdLoaded.Add(onLoaded);
    TyRewardVideoInst& inst = StartAlone();

    ASSERT_TRUE(RunFramesUntil([&] { return inst.mCacheList.size() == 3 && inst.mTotalLoading == 0; }));
    // The listener refers to a local vector and is registered in a static event, so it has to go
    // before the test returns.
    CorvaneAd::onAdLoaded.Remove(onLoaded);
    // An entry's video and icon are fetched together, so they may reach the server in either order; the
    // entries come one after another.
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[0], "/ads/ac_android.json");
    for (size_t entry = 0; entry < 3; ++entry) {
        const std::string id(1, static_cast<char>('a' + entry));
        // The pair for entry n sits at positions 1 + 2n and 2 + 2n: for b, n is 1 and the
        // positions are 3 and 4. Comparing sets ignores the order within the pair.
        EXPECT_EQ((std::set<std::string>{requests[1 + 2 * entry], requests[2 + 2 * entry]}),
                  (std::set<std::string>{"/ads/video/" + id, "/ads/icon/" + id + "_icon.png"}))
            << "entry " << id;
    }
    // The first load is reported once entry a is complete, before b has arrived.
    ASSERT_FALSE(cachedAtLoad.empty());
    EXPECT_EQ(cachedAtLoad[0], (std::set<std::string>{"a.mp4", "a_icon.png"}));
    EXPECT_EQ(Cached(),
              (std::set<std::string>{"a.mp4", "a_icon.png", "b.mp4", "b_icon.png", "c.mp4", "c_icon.png"}));
    EXPECT_EQ(fs::file_size(mData.Path() / "ads" / "c.mp4"), mVideo.size());
    // From the ads folder, "../../outside" leads to the parent of the data directory, so that is
    // where a file written without the id check would appear.
    EXPECT_FALSE(fs::exists(mData.Path().parent_path() / "outside.mp4"));
    EXPECT_TRUE(log.Contains("../../outside"));
    EXPECT_TRUE(CorvaneAd::HasVideo());
    // The player view waits hidden for the first show.
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->ActiveSelf());
}

// Serves an empty list, then a text that is not JSON, then a usable list, and measures in game
// time how long the advert waits before each new fetch.
TEST_F(TyRewardVideoInstTest, AnEmptyOrUnreadableListFailsTheLoadAndIsFetchedAgainAfterTheBackOff) {
    testsupport::LogCapture log;
    AnswerList({List({}), "<html>busy</html>", List({Entry("a")})});
    TyRewardVideoInst& inst = StartAlone();
    // Game times of the failed answers and of the fetches queued (nothing else is asked for meanwhile).
    std::vector<double> failedAt;
    std::vector<double> fetchedAt;
    // Starts from the current value, so the loop records changes of lastLoadTime and not its
    // initial state.
    float lastAnswer = inst.lastLoadTime;
    bool fetching = false;
    ASSERT_TRUE(RunFramesUntil([&] {
        // A new load time while there is still no video marks an answer that failed.
        if (inst.lastLoadTime != lastAnswer && !CorvaneAd::HasVideo()) {
            failedAt.push_back(inst.lastLoadTime);
        }
        lastAnswer = inst.lastLoadTime;
        const bool pending = Corvane::Share::NetMgr::Instance()->PendingCount() > 0;
        // Records the change from idle to pending, so a request that stays in the queue over many
        // frames is counted once.
        if (pending && !fetching) {
            fetchedAt.push_back(mEngine.GetClock().GameTime());
        }
        fetching = pending;
        return CorvaneAd::HasVideo();
    }));
    EXPECT_EQ(RequestsOf("/ads/ac_android.json"), 3u);
    ASSERT_EQ(failedAt.size(), 2u);
    // At least three, because downloading the entry's files after the third list can add another
    // change from idle to pending.
    ASSERT_GE(fetchedAt.size(), 3u);
    // The back-off of failed loads: 3 s, then 8 s.
    EXPECT_NEAR(fetchedAt[1] - failedAt[0], 3.0, 0.05);
    EXPECT_NEAR(fetchedAt[2] - failedAt[1], 8.0, 0.05);
    EXPECT_TRUE(log.Contains("the advert list has no usable advert"));
    EXPECT_TRUE(log.Contains("the advert list cannot be read"));
    EXPECT_EQ(inst.mCacheList.size(), 1u);
}

TEST_F(TyRewardVideoInstTest, AFailedDownloadBeforeTheWalkIsTriedAgainOnTheNextPass) {
    testsupport::LogCapture log;
    Precache("c"); // a later entry already cached, so the first pass ends with an advert
    AnswerList({List({Entry("a"), Entry("b"), Entry("c")})});
    Fail("/ads/video/a", true);
    TyRewardVideoInst& inst = StartAlone();
    // Two adverts here are b, which was downloaded, and c, which was already cached. Waiting for
    // mTotalLoading to reach 0 makes sure that the pass has finished with a as well.
    ASSERT_TRUE(RunFramesUntil([&] { return inst.mCacheList.size() == 2 && inst.mTotalLoading == 0; }));
    EXPECT_TRUE(log.Contains("加载AdURL失败 " + mServer.Url("/ads/video/a")));
    EXPECT_TRUE(CorvaneAd::HasVideo());
    // The failure waits for the next pass rather than being asked for again and again.
    const size_t tries = RequestsOf("/ads/video/a");
    EXPECT_EQ(tries, 3u) << "the queue's three attempts";
    // Twenty seconds of game time is longer than the 3 s and 8 s back-offs of failed loads, so a
    // retry on those delays would show up in the count.
    mEngine.RunFor(20.0, adtest::kDt);
    EXPECT_EQ(RequestsOf("/ads/video/a"), tries);

    // A show ends with the next load, which starts a new pass.
    Fail("/ads/video/a", false);
    std::optional<AdErrorCode> answer;
    CorvaneAd::ShowVideo(Keep(answer));
    ASSERT_TRUE(RunFramesUntil([&] { return Shown("close"); }));
    ASSERT_EQ(Click("close"), "");
    // Closing the player ends the show and starts the next load, whose pass fetches a and brings
    // the cached adverts from two to three.
    ASSERT_TRUE(RunFramesUntil([&] { return answer.has_value() && inst.mCacheList.size() == 3; }));
    EXPECT_EQ(*answer, AdErrorCode::None);
    EXPECT_TRUE(Cached().contains("a.mp4"));
}

// The only entry has a working video and a failing icon, so the pass ends with nothing to show.
// The retry must keep both the list and the downloaded video and ask just for what is missing.
TEST_F(TyRewardVideoInstTest, WithNothingCachedAFailedPassAnswersAFailedLoadAndTheRetryDownloadsAgain) {
    AnswerList({List({Entry("a")})});
    Fail("/ads/icon/a_icon.png", true);
    TyRewardVideoInst& inst = StartAlone();
    // Three attempts are the queue's limit for one download; the loading count must also be 0, so
    // that the failure has been handled before its time is read.
    ASSERT_TRUE(
        RunFramesUntil([&] { return RequestsOf("/ads/icon/a_icon.png") == 3 && inst.mTotalLoading == 0; }));
    const float failedAt = inst.lastLoadTime;
    EXPECT_EQ(inst.lifeState, AdLifeState::Loading) << "waiting out the back-off";
    EXPECT_FALSE(CorvaneAd::HasVideo());
    Fail("/ads/icon/a_icon.png", false);
    ASSERT_TRUE(RunFramesUntil([&] { return CorvaneAd::HasVideo(); }));
    // The small allowance absorbs rounding in the float load times; the retry may not come earlier
    // than the 3 s back-off.
    EXPECT_GE(inst.lastLoadTime - failedAt, 3.0f - 1e-3f);
    EXPECT_EQ(RequestsOf("/ads/video/a"), 1u) << "the cached video is not fetched again";
    EXPECT_EQ(RequestsOf("/ads/ac_android.json"), 1u) << "the list is kept";
}

TEST_F(TyRewardVideoInstTest, ANetworkRewardedAdvertThatIsReadyIsShownFirst) {
    Precache("a");
    AnswerList({List({Entry("a")})});
    engine::MediationKnobs knobs;
    // No load delay and a one-second advert let the network unit become ready again quickly
    // between the two shows.
    knobs.loadLatency = 0.0f;
    knobs.advertLength = 1.0f;
    engine::LocalMediation& mediation = UseMediation(knobs);
    CorvaneAd::Init(AdRuntime::Max, {AdUnit(AdType::Reward, "r1")}, true);
    // Both adverts must be ready before the first show, or the network one could win simply
    // because the other had nothing to offer.
    ASSERT_TRUE(RunFramesUntil([&] {
        const Corvane::AdInst* own = CorvaneAd::instance().GetInst(TyRewardVideoInst::kId);
        const Corvane::AdInst* network = CorvaneAd::instance().GetInst("r1");
        return own != nullptr && own->HasAd() && network != nullptr && network->HasAd();
    }));
    ASSERT_EQ(CorvaneAd::instance().AllInst().back()->id, TyRewardVideoInst::kId) << "made after the units";
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        // The used network advert has to load again first; without this wait the second show could
        // fall to the self-served advert.
        ASSERT_TRUE(RunFramesUntil([&] { return CorvaneAd::instance().GetInst("r1")->HasAd(); }));
        std::optional<AdErrorCode> answer;
        CorvaneAd::ShowVideo(Keep(answer));
        ASSERT_TRUE(RunFramesUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, AdErrorCode::None);
        EXPECT_FALSE(View()->ActiveSelf()) << "the game's own player stays hidden";
    }
    EXPECT_EQ(mediation.CallsOf("ShowRewardedAd").size(), 2u);
}

// Follows one cached advert through the whole show: view setup, mute switch, countdown, end of
// video and close. The reward event and the answer must come from the close button, not from the
// countdown or the end of the video.
TEST_F(TyRewardVideoInstTest, ACachedVideoPlaysOnGameTimeAndOnlyTheCloseButtonAnswers) {
    engine::TrackingSdks& sdks = mEngine.Service<engine::TrackingSdks>();
    auto attribution = std::make_unique<engine::AttributionStandIn>(mEngine);
    engine::AttributionStandIn& sent = *attribution;
    attribution->SetRecording(true);
    sdks.SetAttribution(std::move(attribution));
    auto analytics = std::make_unique<engine::AnalyticsStandIn>(mEngine);
    engine::AnalyticsStandIn& logged = *analytics;
    analytics->SetRecording(true);
    analytics->SetCheckDelay(0.0);
    sdks.SetAnalytics(std::move(analytics));
    Corvane::TLAppsFlyer::Init();
    Corvane::TLFireBase::Init();

    Precache("a");
    AnswerList({List({Entry("a")})});
    StartAlone();
    ASSERT_TRUE(RunFramesUntil([] { return CorvaneAd::HasVideo(); }));
    // Analytics must be ready before the show, or the events checked at the end would have nowhere
    // to go.
    ASSERT_TRUE(Corvane::TLFireBase::isInitOk);
    engine::SceneObject* view = View();
    ASSERT_NE(view, nullptr);
    auto* player = view->GetComponent<AdVideoPlayer>();
    engine::VideoPlayer* video = player->vPlayer.Get(*view);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->RenderWidth(), 720);
    EXPECT_EQ(video->RenderHeight(), 1280);
    EXPECT_EQ(video->TargetImage(), player->mImg.Get(*view));

    std::optional<AdErrorCode> answer;
    CorvaneAd::ShowVideo(Keep(answer));
    ASSERT_TRUE(RunFramesUntil([&] { return player->mIsShowing; }));
    // The timer may already have counted part of a frame when the wait returns, so its value is
    // subtracted: at game time 2.10 with 0.02 counted, the show began at 2.08.
    const double start = mEngine.GetClock().GameTime() - player->mTimerCount;
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(video->Source(), (mData.Path() / "ads" / "a.mp4").string());
    EXPECT_EQ(player->mTotalTime, 5) << "whole seconds of the 5 s sample";
    EXPECT_EQ(player->mTargetUrl, "https://example.com/a");
    ASSERT_NE(player->mIcon.Get(*view)->PictureData(), nullptr);
    EXPECT_EQ(player->mIcon.Get(*view)->PictureData()->width, 72);
    EXPECT_TRUE(Shown("download")) << "the call to action shows with the video";
    EXPECT_FLOAT_EQ(player->mImg.Get(*view)->GetColor().a, 1.0f);

    // The sound switch mutes the video and shows its other look.
    ASSERT_EQ(Click("sound"), "");
    // The frame gives the view a chance to apply the click before its look is checked.
    mEngine.RunFrame(adtest::kDt);
    EXPECT_TRUE(video->Muted());
    EXPECT_TRUE(Shown("sound/off"));
    EXPECT_FALSE(Shown("sound/on"));

    // The countdown runs on game time; the close button appears when it reaches 0.
    std::vector<std::string> counted;
    ASSERT_TRUE(RunFramesUntil([&] {
        const std::string label = player->mCoolLabel.Get(*view)->GetText();
        // Adds a label when it differs from the last one, so the many frames within one second
        // leave a single entry. No "0" is expected, because the close button replaces the
        // countdown at that point.
        if (Shown("cool") && (counted.empty() || counted.back() != label)) {
            counted.push_back(label);
        }
        // Checked in every frame: the countdown and the close button may not be visible together,
        // not even at the moment of the change.
        EXPECT_FALSE(Shown("close") && Shown("cool"));
        return Shown("close");
    }));
    EXPECT_EQ(counted, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_NEAR(mEngine.GetClock().GameTime() - start, 5.0, 0.05);
    EXPECT_FALSE(Shown("cool"));

    // Nothing but the close button ends the show, however long the player waits.
    ASSERT_TRUE(RunFramesUntil([&] { return video->IsEnded(); }));
    // Three more seconds after the end of the video would reveal an answer or a reward given on a
    // timer. Up to the click, only the show event has been logged.
    mEngine.RunFor(3.0, adtest::kDt);
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(logged.LoggedEvents(), std::vector<std::string>{"vksn_ads_show"});

    ASSERT_EQ(Click("close"), "");
    ASSERT_TRUE(RunFramesUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, AdErrorCode::None);
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_EQ(mShown, 0) << "the game's own advert earns no revenue";
    EXPECT_EQ(logged.LoggedEvents(), (std::vector<std::string>{"vksn_ads_show", "vksn_ads_receive_reward"}));
    std::vector<std::string> attributed;
    for (const auto& event : sent.SentEvents()) {
        attributed.push_back(event.name);
    }
    EXPECT_EQ(attributed, (std::vector<std::string>{"vksn_ads_show", "vksn_ads_receive_reward"}));
    // The used advert is ready again from the cache.
    ASSERT_TRUE(RunFramesUntil([] { return CorvaneAd::HasVideo(); }));
}

TEST_F(TyRewardVideoInstTest, AVideoThatCannotBePlayedEndsTheShowWithoutReward) {
    testsupport::LogCapture log;
    Precache("a");
    // Overwrites the cached video with plain text. The file still exists, so the advert counts as
    // ready, and the fault comes to light when the player tries to open it.
    std::ofstream(mData.Path() / "ads" / "a.mp4", std::ios::binary | std::ios::trunc) << "not a video";
    AnswerList({List({Entry("a")})});
    StartAlone();
    ASSERT_TRUE(RunFramesUntil([] { return CorvaneAd::HasVideo(); }));
    std::optional<AdErrorCode> answer;
    CorvaneAd::ShowVideo(Keep(answer));
    ASSERT_TRUE(RunFramesUntil([&] { return answer.has_value(); }));
    // The answer differs from None, which is what a completed show returns, and the view is hidden
    // without a click on the close button.
    EXPECT_EQ(*answer, AdErrorCode::NoImpressionData);
    EXPECT_FALSE(View()->ActiveSelf());
    EXPECT_TRUE(log.Contains("the video cannot be played"));
}

} // namespace
