/*
 * Drives a local advert mediation service through simulated frames and checks which call-backs
 * arrive, in what order and when. The fixture's listener turns call-backs into short texts stamped
 * with game time and frame, and the tests compare these lists as a whole, so a missing, extra or
 * misplaced call-back fails them. Requests are answered in later frames, so a test has to run the
 * engine between a call and its check. The last test leaves the fixture aside and checks how the
 * knobs are read from settings.
 */
#include "engine/sdk/LocalMediation.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/MediationScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::LocalMediation;
using engine::MediationError;
using engine::MediationKnobs;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A call-back as it arrived: what, for which ad unit, and when.
struct Heard {
    std::string what;
    std::string adUnitId;
    double gameTime = 0.0;
    int64_t frame = 0;
};

class LocalMediationTest : public ::testing::Test {
protected:
    // A recording stand-in with these knobs, initialised and listened to.
    LocalMediation& Make(MediationKnobs knobs, bool initialise = true) {
        mMediation = std::make_unique<LocalMediation>(mEngine, knobs, true);
        mMediation->AddListener(Listener());
        if (initialise) {
            mMediation->SetSdkKey("test-key");
            mMediation->Initialize();
            mEngine.RunFrame(kDt);
            mHeard.clear();
        }
        return *mMediation;
    }

    // Fills every call-back with a recorder. The prefix i. stands for interstitial and r. for
    // rewarded, which lets a test see that an answer came through the right format.
    engine::MediationListener Listener() {
        auto note = [this](std::string what) {
            // The text is captured by value because the returned call-back outlives both this
            // helper and the argument it was given.
            return [this, what](const std::string& id) { Note(what, id); };
        };
        // Appends the error's numeric value, so a refused show reads as r.displayFailed:3 and a
        // test can tell the reasons apart by the text alone.
        auto noteError = [this](std::string what) {
            return [this, what](const std::string& id, MediationError error) {
                Note(what + ":" + std::to_string(static_cast<int>(error)), id);
            };
        };
        engine::MediationListener listener;
        listener.sdkInitialized = [this] { Note("initialized", ""); };
        listener.interstitialLoaded = note("i.loaded");
        listener.interstitialLoadFailed = noteError("i.loadFailed");
        listener.interstitialDisplayed = note("i.displayed");
        listener.interstitialDisplayFailed = noteError("i.displayFailed");
        listener.interstitialClicked = note("i.clicked");
        listener.interstitialHidden = note("i.hidden");
        listener.rewardedLoaded = note("r.loaded");
        listener.rewardedLoadFailed = noteError("r.loadFailed");
        listener.rewardedDisplayed = note("r.displayed");
        listener.rewardedDisplayFailed = noteError("r.displayFailed");
        listener.rewardedClicked = note("r.clicked");
        listener.rewardedHidden = note("r.hidden");
        listener.rewardedReceivedReward = [this](const std::string& id, const std::string& label,
                                                 int amount) {
            // Checked here so that every reward in any test has to carry a label and a positive
            // amount; the recorded text keeps neither.
            EXPECT_FALSE(label.empty());
            EXPECT_GT(amount, 0);
            Note("r.reward", id);
        };
        return listener;
    }

    // Takes the clock at the moment of the call-back, which is what lets tests measure latency and
    // tell one frame from the next.
    void Note(std::string what, const std::string& id) {
        mHeard.push_back(
            {std::move(what), id, mEngine.GetClock().GameTime(), mEngine.GetClock().FrameCount()});
    }

    // Drops ids and times and keeps the order, for comparing against a plain list.
    std::vector<std::string> HeardWhat() const {
        std::vector<std::string> what;
        for (const Heard& heard : mHeard) {
            what.push_back(heard.what);
        }
        return what;
    }

    engine::Engine mEngine;
    std::unique_ptr<LocalMediation> mMediation;
    std::vector<Heard> mHeard;
};

TEST_F(LocalMediationTest, InitialisesAFrameLaterAndOnlyWithAKey) {
    testsupport::LogCapture log;
    LocalMediation& keyless = Make({}, false);
    keyless.Initialize();
    // Three frames are more than the single one a successful initialisation needs, so silence here
    // means it was refused and is not merely late.
    mEngine.RunFrames(3, kDt);
    EXPECT_FALSE(keyless.IsInitialized());
    EXPECT_TRUE(mHeard.empty());
    EXPECT_TRUE(log.Contains("without an SDK key"));

    keyless.SetSdkKey("test-key");
    keyless.Initialize();
    EXPECT_TRUE(mHeard.empty()) << "never inside the call";
    mEngine.RunFrame(kDt);
    ASSERT_EQ(HeardWhat(), (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(keyless.IsInitialized());
    EXPECT_EQ(keyless.CallsOf("SetSdkKey").size(), 1u);
    // The refused attempt is recorded as well, which makes two.
    EXPECT_EQ(keyless.CallsOf("Initialize").size(), 2u);
}

TEST_F(LocalMediationTest, LoadsAnswerAfterTheLatencyAndShowsPlayForTheAdvertLength) {
    MediationKnobs knobs;
    knobs.loadLatency = 0.5f;
    knobs.advertLength = 2.0f;
    LocalMediation& mediation = Make(knobs);
    const double start = mEngine.GetClock().GameTime();
    mediation.LoadRewardedAd("r1");
    mediation.LoadInterstitial("i1");
    mediation.LoadRewardedAd("r1"); // already loading: ignored
    // Stops just short of the latency of 0.5 seconds; the next 0.1 seconds carry the clock past
    // it. The tolerance of 0.02 used for the times is a little more than one frame of 1/60 second.
    mEngine.RunFor(0.45, kDt);
    EXPECT_TRUE(mHeard.empty());
    EXPECT_FALSE(mediation.IsRewardedAdReady("r1"));
    mEngine.RunFor(0.1, kDt);
    // The answers come in the order of the requests, and there are two for three calls because the
    // repeated load of r1 gets none of its own.
    ASSERT_EQ(HeardWhat(), (std::vector<std::string>{"r.loaded", "i.loaded"}));
    EXPECT_NEAR(mHeard[0].gameTime - start, 0.5, 0.02);
    EXPECT_TRUE(mediation.IsRewardedAdReady("r1"));
    EXPECT_FALSE(mediation.IsInterstitialReady("r1")) << "formats are apart";

    mHeard.clear();
    const double shown = mEngine.GetClock().GameTime();
    const int64_t showFrame = mEngine.GetClock().FrameCount();
    mediation.ShowRewardedAd("r1");
    // The advert is used up by the call itself, before any frame has run.
    EXPECT_FALSE(mediation.IsRewardedAdReady("r1")) << "an advert is shown once";
    EXPECT_EQ(mediation.ShowingAdUnit(), "r1");
    mEngine.RunFor(2.1, kDt);
    // The reward comes before the hidden call-back, and both fall within the 2.1 seconds run for
    // an advert of 2 seconds.
    ASSERT_EQ(HeardWhat(), (std::vector<std::string>{"r.displayed", "r.reward", "r.hidden"}));
    EXPECT_EQ(mHeard[0].frame, showFrame + 1) << "displayed in the next frame";
    EXPECT_NEAR(mHeard[2].gameTime - shown, 2.0, 0.02);
    EXPECT_EQ(mediation.ShowingAdUnit(), "");

    mHeard.clear();
    mediation.ShowInterstitial("i1");
    mEngine.RunFor(2.1, kDt);
    // The same course as a rewarded advert, but without a reward.
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"i.displayed", "i.hidden"}));
}

TEST_F(LocalMediationTest, ThePlayerCanClickOrCloseTheAdvertOnScreen) {
    MediationKnobs knobs;
    knobs.loadLatency = 0.0f;
    knobs.advertLength = 10.0f;
    LocalMediation& mediation = Make(knobs);
    // With no advert on screen there is nothing to close, and the call says so by returning false.
    EXPECT_FALSE(mediation.CloseShowing());
    mediation.LoadRewardedAd("r1");
    mEngine.RunFrame(kDt);
    mediation.ShowRewardedAd("r1");
    mEngine.RunFrame(kDt);
    EXPECT_TRUE(mediation.ClickShowing());
    EXPECT_TRUE(mediation.CloseShowing());
    // Runs past the full 10 seconds to show that closing early ended the advert for good: no
    // reward follows and hidden is not reported a second time.
    mEngine.RunFor(11.0, kDt);
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"r.loaded", "r.displayed", "r.clicked", "r.hidden"}));
    EXPECT_EQ(mediation.ShowingAdUnit(), "");
}

TEST_F(LocalMediationTest, OnScreenAnAdvertShowsItsViewPaysAtTheEndAndWaitsForTheClose) {
    MediationKnobs knobs;
    knobs.loadLatency = 0.0f;
    knobs.advertLength = 2.0f;
    LocalMediation& mediation = Make(knobs);
    mediation.SetOnScreen(true);
    mediation.LoadRewardedAd("r1");
    mediation.LoadInterstitial("i1");
    mEngine.RunFrame(kDt);
    mHeard.clear();

    const double shown = mEngine.GetClock().GameTime();
    mediation.ShowRewardedAd("r1");
    // The view is there as soon as the show call returns, one frame before the displayed
    // call-back.
    engine::MediationScreen* screen = mediation.Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_FALSE(screen->CloseShown());
    EXPECT_EQ(screen->SecondsLeft(), 2);
    engine::SceneObject* video = mEngine.FindAny("MediationAdvert/video");
    ASSERT_NE(video, nullptr);
    auto* player = video->GetComponent<engine::VideoPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->Source().ends_with("adverts/advert.mp4"));

    // The countdown runs down to the reward; the close button comes with it, never before.
    std::vector<int> counted{screen->SecondsLeft()};
    // The condition runs the engine itself, one frame per try, so the wait moves game time forward
    // as well.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        mEngine.RunFrame(kDt);
        if (!screen->CloseShown() && screen->SecondsLeft() != counted.back()) {
            counted.push_back(screen->SecondsLeft());
        }
        const std::vector<std::string> heard = HeardWhat();
        // Checked in every frame: the close button is visible exactly when one reward has been
        // paid, so neither can come a frame before the other.
        EXPECT_EQ(screen->CloseShown(), std::count(heard.begin(), heard.end(), "r.reward") == 1);
        return screen->CloseShown();
    }));
    // Values are collected only while the button is hidden, so the list starts with 2 from before
    // the loop and ends with 1.
    EXPECT_EQ(counted, (std::vector<int>{2, 1}));
    EXPECT_NEAR(mEngine.GetClock().GameTime() - shown, 2.0, 0.02);
    EXPECT_TRUE(player->IsPlaying() || player->IsEnded());

    // It stays until the player closes it.
    mEngine.RunFor(5.0, kDt);
    // Five more seconds pass with no hidden call-back, unlike an advert off screen, which ends by
    // itself.
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"r.displayed", "r.reward"}));
    EXPECT_EQ(mediation.ShowingAdUnit(), "r1");
    ASSERT_EQ(mEngine.Service<engine::EventSystem>().ClickByPath("MediationAdvert/close"), "");
    EXPECT_FALSE(screen->IsOpen());
    // The view closes within the click, while the hidden call-back is looked for after another
    // frame.
    mEngine.RunFrame(kDt);
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"r.displayed", "r.reward", "r.hidden"}));
    EXPECT_EQ(mediation.ShowingAdUnit(), "");

    // An interstitial can be closed at once; the same view serves every advert.
    mHeard.clear();
    mediation.ShowInterstitial("i1");
    EXPECT_EQ(mediation.Screen(), screen);
    EXPECT_TRUE(screen->CloseShown());
    // Lets the displayed call-back arrive before the click, so that the order of the two can be
    // checked.
    mEngine.RunFrame(kDt);
    ASSERT_EQ(mEngine.Service<engine::EventSystem>().ClickByPath("MediationAdvert/close"), "");
    mEngine.RunFrame(kDt);
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"i.displayed", "i.hidden"}));
}

TEST_F(LocalMediationTest, OffScreenAnAdvertHasNoViewAndEndsByItself) {
    MediationKnobs knobs;
    knobs.loadLatency = 0.0f;
    knobs.advertLength = 1.0f;
    LocalMediation& mediation = Make(knobs);
    mediation.LoadRewardedAd("r1");
    mEngine.RunFrame(kDt);
    mediation.ShowRewardedAd("r1");
    // Nobody closes this advert; 1.1 seconds are enough for its length of 1 second to run out.
    mEngine.RunFor(1.1, kDt);
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"r.loaded", "r.displayed", "r.reward", "r.hidden"}));
    EXPECT_EQ(mediation.Screen(), nullptr);
    EXPECT_EQ(mEngine.FindAny("MediationAdvert"), nullptr);
}

TEST_F(LocalMediationTest, RefusesWhatTheSdkRefuses) {
    MediationKnobs knobs;
    knobs.loadLatency = 0.0f;
    knobs.advertLength = 5.0f;
    knobs.advertLifetime = 1.0f;
    // The load below is refused with error 2 because Initialize was never called, and even that
    // refusal is heard through the listener after a frame.
    LocalMediation& uninitialised = Make(knobs, false);
    uninitialised.LoadInterstitial("i1");
    mEngine.RunFrame(kDt);
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"i.loadFailed:2"}));

    LocalMediation& mediation = Make(knobs);
    mediation.ShowRewardedAd("r1"); // nothing loaded
    mediation.LoadRewardedAd("r1");
    mediation.LoadRewardedAd("r2");
    mEngine.RunFrame(kDt);
    mediation.ShowRewardedAd("r1");
    mediation.ShowRewardedAd("r2"); // another advert is on screen
    mEngine.RunFrame(kDt);
    // The show without an advert was called before the loads, and its failure comes first. Error 3
    // is for an advert that is not ready, and 4 for a show while another one is on screen.
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"r.displayFailed:3", "r.loaded", "r.loaded",
                                                     "r.displayed", "r.displayFailed:4"}));
    // Outlasts both the advert of 5 seconds and the lifetime of 1 second, so by now r1 has left
    // the screen and r2 has expired.
    mEngine.RunFor(6.0, kDt);
    EXPECT_FALSE(mediation.IsRewardedAdReady("r2")) << "its lifetime has run out";
}

TEST_F(LocalMediationTest, FillAndDisplayFailuresFollowTheirSharesAndRepeatWithTheSeed) {
    auto outcomes = [this](MediationKnobs knobs) {
        LocalMediation& mediation = Make(knobs);
        for (int i = 0; i < 200; ++i) {
            // Every request has its own id, since a repeated load for an id that is still loading
            // would be ignored and leave fewer than 200 answers.
            mediation.LoadInterstitial("i" + std::to_string(i));
        }
        mEngine.RunFrame(kDt);
        std::vector<std::string> heard = HeardWhat();
        mHeard.clear();
        return heard;
    };
    MediationKnobs half;
    half.loadLatency = 0.0f;
    half.fillRate = 0.5f;
    half.seed = 42;
    const std::vector<std::string> first = outcomes(half);
    ASSERT_EQ(first.size(), 200u);
    const auto filled = std::count(first.begin(), first.end(), "i.loaded");
    // Half of 200 is 100. The spread of such a count is about 7, so limits 30 away on either side
    // leave ample room for chance while still catching a wrong share.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
    EXPECT_EQ(outcomes(half), first) << "the same seed gives the same run";

    MediationKnobs failing;
    failing.loadLatency = 0.0f;
    failing.displayFailureShare = 1.0f;
    LocalMediation& mediation = Make(failing);
    mediation.LoadRewardedAd("r1");
    mEngine.RunFrame(kDt);
    mediation.ShowRewardedAd("r1");
    mEngine.RunFrame(kDt);
    EXPECT_EQ(HeardWhat(), (std::vector<std::string>{"r.loaded", "r.displayFailed:5"}));
    // A failed display uses the advert up as well, so it has to be loaded again before another
    // try.
    EXPECT_FALSE(mediation.IsRewardedAdReady("r1"));
}

TEST_F(LocalMediationTest, RecordsOnlyInRecordingMode) {
    LocalMediation quiet(mEngine, {}, false);
    quiet.SetSdkKey("k");
    quiet.LoadRewardedAd("r1");
    EXPECT_TRUE(quiet.Calls().empty());

    LocalMediation& recording = Make({});
    recording.LoadRewardedAd("r1");
    recording.IsRewardedAdReady("r1");
    // Make has already recorded SetSdkKey and Initialize, since clearing the heard list does not
    // touch the record. The load is the third call, and asking whether an advert is ready adds
    // none.
    ASSERT_EQ(recording.Calls().size(), 3u);
    EXPECT_EQ(recording.Calls().back().name, "LoadRewardedAd");
    EXPECT_EQ(recording.Calls().back().argument, "r1");
    // No frame has run since the load, so the current frame count is still that of the call.
    EXPECT_EQ(recording.Calls().back().frame, mEngine.GetClock().FrameCount());
}

TEST(MediationKnobsTest, ReadsTheDeploymentSettings) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        float fillRate, loadLatency, advertLength, displayFailureShare, advertLifetime;
        uint64_t seed;
        bool warns;
    };
    // Expected values come from a default-built object, so the table stays right when a default
    // changes.
    const MediationKnobs defaults;
    const std::vector<Case> cases = {
        {"unset keeps the defaults",
         {},
         defaults.fillRate,
         defaults.loadLatency,
         defaults.advertLength,
         defaults.displayFailureShare,
         defaults.advertLifetime,
         defaults.seed,
         false},
        {"every knob",
         {{"sdk.mediation.fillRate", "0.25"},
          {"sdk.mediation.loadLatency", "2"},
          {"sdk.mediation.advertLength", "30"},
          {"sdk.mediation.displayFailureShare", "0.1"},
          {"sdk.mediation.advertLifetime", "600"},
          {"sdk.mediation.seed", "99"}},
         0.25f,
         2.0f,
         30.0f,
         0.1f,
         600.0f,
         99,
         false},
        {"out of range is clamped",
         {{"sdk.mediation.fillRate", "1.5"}, {"sdk.mediation.loadLatency", "-3"}},
         1.0f,
         0.0f,
         defaults.advertLength,
         defaults.displayFailureShare,
         defaults.advertLifetime,
         defaults.seed,
         false},
        {"malformed keeps the default",
         {{"sdk.mediation.fillRate", "most"}, {"sdk.mediation.seed", "-1"}},
         defaults.fillRate,
         defaults.loadLatency,
         defaults.advertLength,
         defaults.displayFailureShare,
         defaults.advertLifetime,
         defaults.seed,
         true},
    };
    // Out of range numbers are moved to the nearest limit without a warning: 1.5 becomes 1 and -3
    // becomes 0. Text that is no number, or a negative seed, keeps the default and warns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the warnings of one case from counting in the next.
        testsupport::LogCapture log;
        engine::DeploymentSettings settings;
        for (const auto& [key, value] : c.values) {
            settings.Set(key, value);
        }
        const MediationKnobs knobs = MediationKnobs::FromSettings(settings);
        EXPECT_FLOAT_EQ(knobs.fillRate, c.fillRate);
        EXPECT_FLOAT_EQ(knobs.loadLatency, c.loadLatency);
        EXPECT_FLOAT_EQ(knobs.advertLength, c.advertLength);
        EXPECT_FLOAT_EQ(knobs.displayFailureShare, c.displayFailureShare);
        EXPECT_FLOAT_EQ(knobs.advertLifetime, c.advertLifetime);
        EXPECT_EQ(knobs.seed, c.seed);
        EXPECT_EQ(!log.Warnings().empty(), c.warns);
    }
}

} // namespace
