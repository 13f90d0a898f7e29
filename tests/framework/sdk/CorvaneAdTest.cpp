#include "framework/sdk/CorvaneAd.h"

#include "framework/sdk/MaxRuntime.h"
#include "tests/framework/sdk/AdManagerFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <stdexcept>

using Corvane::AdErrorCode;
using Corvane::AdLifeState;
using Corvane::AdRuntime;
using Corvane::AdType;
using Corvane::AdUnit;
using Corvane::CorvaneAd;

namespace {

class CorvaneAdTest : public adtest::AdManagerFixture {
protected:
    // Starts the manager on the mediation stand-in and runs the frame in which the SDK reports ready.
    engine::LocalMediation& StartMax(engine::MediationKnobs knobs, std::vector<AdUnit> units,
                                     bool autoLoad = true) {
        engine::LocalMediation& mediation = UseMediation(knobs);
        CorvaneAd::Init(AdRuntime::Max, std::move(units), autoLoad);
        mEngine.RunFrame(adtest::kDt);
        // The manager makes one instance for each id, not for each unit: "r1;r2" and "f1" are two
        // units but three instances.
        EXPECT_EQ(CorvaneAd::instance().AllInst().size(), CountIds());
        return mediation;
    }
    size_t CountIds() const { return mIds; }

    // The usual pair of units: one rewarded, one interstitial.
    std::vector<AdUnit> Pair() {
        mIds = 2;
        return {AdUnit(AdType::Reward, "r1"), AdUnit(AdType::Full, "f1")};
    }

    // Gaps in seconds between consecutive recorded calls of this operation.
    static std::vector<double> Gaps(const std::vector<engine::MediationCall>& calls) {
        std::vector<double> gaps;
        // Starting at 1 pairs each call with the one before it, so n calls give n - 1 gaps, and
        // none or one give an empty list.
        for (size_t i = 1; i < calls.size(); ++i) {
            gaps.push_back(calls[i].gameTime - calls[i - 1].gameTime);
        }
        return gaps;
    }

    // Number of ids the test hands to StartMax, which compares it with the instances made. Pair
    // sets it; a test with its own list of units must set it before the call.
    size_t mIds = 0;
};

TEST_F(CorvaneAdTest, TheQueueCarriesOutOneRequestPerFrame) {
    engine::MediationKnobs slow;
    // Far longer than the few frames run here, so no load is answered and the instances stay in
    // Loading up to the final check.
    slow.loadLatency = 10.0f;
    mIds = 3;
    engine::LocalMediation& mediation =
        StartMax(slow, {AdUnit(AdType::Reward, "r1;r2"), AdUnit(AdType::Full, "f1")});
    ASSERT_EQ(mediation.CallsOf("SetSdkKey").size(), 1u);
    EXPECT_EQ(mediation.CallsOf("SetSdkKey")[0].argument, "test-mediation-key");
    // StartMax has already run the frame that sent the first load, which is why r1 is expected in
    // this frame and r2 and f1 in the two after it.
    const int64_t first = Frame();
    // Loads asked again while queued or under way are not queued twice.
    CorvaneAd::LoadAll();
    CorvaneAd::LoadAll();
    // r1 is under way, r2 and f1 are waiting; asking twice for all three has added nothing.
    EXPECT_EQ(CorvaneAd::instance().RequestCount(), 2u);
    // Two frames would empty the queue; the spare ones give any doubled load the chance to show up
    // as an extra call.
    mEngine.RunFrames(5, adtest::kDt);

    const std::vector<engine::MediationCall> rewarded = mediation.CallsOf("LoadRewardedAd");
    const std::vector<engine::MediationCall> full = mediation.CallsOf("LoadInterstitial");
    ASSERT_EQ(rewarded.size(), 2u);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(rewarded[0].argument, "r1");
    EXPECT_EQ(rewarded[0].frame, first);
    EXPECT_EQ(rewarded[1].argument, "r2");
    EXPECT_EQ(rewarded[1].frame, first + 1);
    EXPECT_EQ(full[0].frame, first + 2);
    EXPECT_EQ(CorvaneAd::instance().RequestCount(), 0u);
    for (const auto& inst : CorvaneAd::instance().AllInst()) {
        EXPECT_EQ(inst->lifeState, AdLifeState::Loading) << inst->ToString();
    }
}

TEST_F(CorvaneAdTest, TheLoadedEventComesAFrameAfterTheLoadAnswer) {
    engine::MediationKnobs knobs;
    knobs.loadLatency = 0.0f; // answered at the start of the frame after the load
    mIds = 1;
    StartMax(knobs, {AdUnit(AdType::Reward, "r1")});
    int64_t answered = 0;
    for (int i = 0; i < 30 && mLoaded.empty(); ++i) {
        mEngine.RunFrame(adtest::kDt);
        // Keeps only the first frame in which the advert counts as ready; the loop itself goes on
        // until the loaded event arrives.
        if (answered == 0 && CorvaneAd::HasVideo()) {
            answered = Frame();
        }
    }
    ASSERT_NE(answered, 0) << "the advert never loaded";
    // Comparing the whole vector also proves that the event came just once.
    EXPECT_EQ(mLoadedFrames, std::vector<int64_t>{answered + 1});
}

TEST_F(CorvaneAdTest, ShowsAnswerByHowTheAdvertEnded) {
    struct Case {
        const char* name;
        AdType type;
        float displayFailureShare;
        bool closedEarly;
        AdErrorCode answer;
        int shown;
    };
    // A display failure share of 0 lets the show succeed and 1 makes it fail. In this table only a
    // show answered with None raises the shown event.
    const std::vector<Case> cases = {
        {"rewarded, watched", AdType::Reward, 0.0f, false, AdErrorCode::None, 1},
        {"rewarded, closed before the reward", AdType::Reward, 0.0f, true, AdErrorCode::NoImpressionData, 0},
        {"rewarded, failed to display", AdType::Reward, 1.0f, false, AdErrorCode::NoImpressionData, 0},
        {"interstitial, watched", AdType::Full, 0.0f, false, AdErrorCode::None, 1},
        {"interstitial, failed to display", AdType::Full, 1.0f, false, AdErrorCode::NoImpressionData, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // While it lives, this engine takes over from the fixture's as the current one, and the
        // manager follows it. Frames must therefore be run on it, which is why the loop has its
        // own run helper: RunUntil would advance the fixture's engine.
        engine::Engine engine(engine::EngineOptions{"", "", 3}); // a fresh manager per case
        mShown = 0;
        mShownData = nullptr;
        mLoaded.clear();
        engine::MediationKnobs knobs;
        knobs.loadLatency = 0.5f;
        knobs.advertLength = 2.0f;
        knobs.displayFailureShare = c.displayFailureShare;
        auto owned = std::make_unique<engine::LocalMediation>(engine, knobs, true);
        engine::LocalMediation& mediation = *owned;
        engine.Service<engine::MediationService>().Set(std::move(owned));
        CorvaneAd::Init(AdRuntime::Max, Pair(), true);

        auto run = [&engine](const std::function<bool()>& done, double seconds) {
            // The limit is counted in frame steps, not read from a clock, so a condition that
            // stays false ends the wait after the given seconds.
            for (double t = 0; t < seconds && !done(); t += adtest::kDt) {
                engine.RunFrame(adtest::kDt);
            }
            return done();
        };
        // Waits for the loaded event and not just for HasAd, which turns true a frame earlier
        // while the event is still in the queue.
        ASSERT_TRUE(
            run([&] { return std::find(mLoaded.begin(), mLoaded.end(), c.type) != mLoaded.end(); }, 3.0));
        EXPECT_TRUE(CorvaneAd::HasAd(c.type));
        const char* load = c.type == AdType::Reward ? "LoadRewardedAd" : "LoadInterstitial";
        ASSERT_EQ(mediation.CallsOf(load).size(), 1u);

        std::optional<AdErrorCode> answer;
        auto keep = [&answer](AdErrorCode code) {
            EXPECT_FALSE(answer.has_value()) << "answered twice";
            answer = code;
        };
        if (c.type == AdType::Reward) {
            CorvaneAd::ShowVideo(keep);
        } else {
            CorvaneAd::ShowFull(keep);
        }
        EXPECT_FALSE(answer.has_value()) << "a queued show answers later";
        if (c.closedEarly) {
            // The advert must be on screen before it can be closed. Ten frames are about 0.17 s of
            // its 2 s, so the close comes well before the reward is due.
            ASSERT_TRUE(run([&] { return !mediation.ShowingAdUnit().empty(); }, 1.0));
            engine.RunFrames(10, adtest::kDt);
            mediation.CloseShowing();
        }
        ASSERT_TRUE(run([&] { return answer.has_value(); }, 3.0));
        EXPECT_EQ(*answer, c.answer);
        EXPECT_EQ(mShown, c.shown);
        if (c.shown > 0) {
            EXPECT_EQ(mShownData, &CorvaneAd::impressionData());
        }
        // The used instance loads its next advert.
        engine.RunFrames(3, adtest::kDt);
        // The first load served the show that has just ended; the second is the reload, sent
        // whether the show succeeded or failed.
        EXPECT_EQ(mediation.CallsOf(load).size(), 2u);

        // A close arriving after the show has ended changes nothing.
        Corvane::AdInst* inst = CorvaneAd::instance().GetInst(c.type == AdType::Reward ? "r1" : "f1");
        ASSERT_NE(inst, nullptr);
        const size_t queued = CorvaneAd::instance().RequestCount();
        // Called straight on the instance, as a repeated close from the network would arrive. It
        // must neither queue another load nor raise the shown event again.
        inst->OnAdClosed();
        EXPECT_EQ(CorvaneAd::instance().RequestCount(), queued);
        engine.RunFrames(3, adtest::kDt);
        EXPECT_EQ(mShown, c.shown);
    }
}

TEST_F(CorvaneAdTest, FailedLoadsBackOffAndASuccessRestartsTheWaits) {
    engine::MediationKnobs empty;
    // With a fill rate of 0 the loads fail, so the attempts are spaced by the waits alone.
    empty.fillRate = 0.0f;
    empty.loadLatency = 0.0f;
    empty.advertLength = 1.0f;
    mIds = 1;
    engine::LocalMediation& mediation = StartMax(empty, {AdUnit(AdType::Reward, "r1")});
    // The six waits add up to 63 s; the rest of the 80 s is room for the frame or so that each
    // answer takes.
    ASSERT_TRUE(RunUntil([&] { return mediation.CallsOf("LoadRewardedAd").size() == 7; }, 80.0));
    const std::vector<double> expected = {3, 8, 10, 12, 15, 15};
    const std::vector<double> gaps = Gaps(mediation.CallsOf("LoadRewardedAd"));
    ASSERT_EQ(gaps.size(), expected.size());
    for (size_t i = 0; i < gaps.size(); ++i) {
        // The answer comes a frame after the load and the wait ends in a later frame's timer pass.
        EXPECT_GE(gaps[i], expected[i]) << i;
        EXPECT_LT(gaps[i], expected[i] + 0.1) << i;
    }
    EXPECT_FALSE(CorvaneAd::HasVideo());

    // The network fills again: the next attempt loads, and the waits start over.
    engine::MediationKnobs filling = empty;
    filling.fillRate = 1.0f;
    mediation.SetKnobs(filling);
    // The wait has reached its longest, 15 s, so the next attempt falls inside 16 s.
    ASSERT_TRUE(RunUntil([] { return CorvaneAd::HasVideo(); }, 16.0));
    // The index is static, so the step of the back-off belongs to the class and not to one
    // instance; a successful load puts it back to the start.
    EXPECT_EQ(Corvane::AdInst::sNextReloadIndex, 0);
    // The loaded advert can still be shown, but the load that follows it fails again and so needs
    // a wait.
    mediation.SetKnobs(empty);
    std::optional<AdErrorCode> answer;
    CorvaneAd::ShowVideo(Keep(answer));
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, 3.0));
    EXPECT_EQ(*answer, AdErrorCode::None);
    const size_t before = mediation.CallsOf("LoadRewardedAd").size();
    // The first new load is the one made after the show, and it fails. The second comes after the
    // wait that follows, so the last gap is 3 s if the waits have started over and 15 s if they
    // have not.
    ASSERT_TRUE(RunUntil([&] { return mediation.CallsOf("LoadRewardedAd").size() == before + 2; }, 5.0));
    const std::vector<double> after = Gaps(mediation.CallsOf("LoadRewardedAd"));
    EXPECT_GE(after.back(), 3.0);
    EXPECT_LT(after.back(), 3.1);
}

TEST_F(CorvaneAdTest, AShowTheNetworkCannotServeAnswersShowErr) {
    // The advert expires at the network while the instance still counts it ready; the show must still
    // answer its caller and free the instance.
    engine::MediationKnobs shortLived;
    shortLived.loadLatency = 0.0f;
    shortLived.advertLifetime = 1.0f;
    engine::LocalMediation& mediation = StartMax(shortLived, Pair());
    ASSERT_TRUE(RunUntil([] { return CorvaneAd::HasVideo(); }, 1.0));
    // Runs past the advert's lifetime of 1 s. The two checks after it establish the disagreement
    // under test: the instance says ready, the network says not.
    mEngine.RunFor(1.5, adtest::kDt);
    ASSERT_TRUE(CorvaneAd::HasVideo());
    ASSERT_FALSE(mediation.IsRewardedAdReady("r1"));

    std::optional<AdErrorCode> answer;
    CorvaneAd::ShowVideo(Keep(answer));
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, 1.0));
    EXPECT_EQ(*answer, AdErrorCode::ShowErr);
    EXPECT_EQ(mShown, 0);
    // The network was not even asked to show, so the answer comes from the manager's side.
    EXPECT_TRUE(mediation.CallsOf("ShowRewardedAd").empty());
    EXPECT_TRUE(RunUntil([] { return CorvaneAd::HasVideo(); }, 1.0)) << "the instance loads again";
    EXPECT_EQ(mediation.CallsOf("LoadRewardedAd").size(), 2u);
}

TEST_F(CorvaneAdTest, AShowAskedWhileTheLoadedEventWaitsIsCarriedOutOnce) {
    engine::MediationKnobs knobs;
    knobs.loadLatency = 0.0f;
    knobs.advertLength = 1.0f;
    mIds = 3;
    // One request goes out per frame, so f1 is the last of the three to load. With no latency its
    // advert is ready while the queue still holds loaded events.
    engine::LocalMediation& mediation =
        StartMax(knobs, {AdUnit(AdType::Reward, "r1;r2"), AdUnit(AdType::Full, "f1")});
    ASSERT_TRUE(RunUntil([] { return CorvaneAd::HasFull(); }, 1.0));
    ASSERT_TRUE(mLoaded.empty() || mLoaded.back() != AdType::Full) << "its loaded event is still queued";

    std::optional<AdErrorCode> answer;
    // The instance now has two entries ahead of it, its loaded event and this show; handling the
    // first must not make the second run twice.
    CorvaneAd::ShowFull(Keep(answer));
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, 3.0));
    EXPECT_EQ(*answer, AdErrorCode::None);
    EXPECT_EQ(mediation.CallsOf("ShowInterstitial").size(), 1u);
}

TEST_F(CorvaneAdTest, RequestsThatCannotBeQueuedAnswerAtOnce) {
    std::optional<AdErrorCode> beforeInit;
    CorvaneAd::ShowVideo(Keep(beforeInit));
    // No frame has run and an empty optional would not equal the code, so this proves the answer
    // came inside the call.
    EXPECT_EQ(beforeInit, AdErrorCode::Loading) << "before Init the manager has nothing";
    EXPECT_FALSE(CorvaneAd::HasVideo());

    engine::MediationKnobs slow;
    slow.loadLatency = 10.0f;
    // The loads stay unanswered for 10 s, so the two units exist but have nothing to show.
    StartMax(slow, Pair());
    struct Case {
        const char* name;
        // Wrapping the call lets the table mix the typed shows with a direct request for an id
        // that has no instance.
        std::function<void(Corvane::AdShowCallback)> show;
        AdErrorCode answer;
    };
    const std::vector<Case> cases = {
        {"rewarded before any load answered", [](auto cb) { CorvaneAd::ShowVideo(cb); },
         AdErrorCode::Loading},
        {"interstitial before any load answered", [](auto cb) { CorvaneAd::ShowFull(cb); },
         AdErrorCode::Loading},
        {"a type without units", [](auto cb) { CorvaneAd::ShowNative(cb); }, AdErrorCode::Loading},
        {"an unknown ad unit id",
         [](auto cb) { CorvaneAd::instance().AddRequestShow(CorvaneAd::instance().GetInst("nope"), cb); },
         AdErrorCode::NotInstance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One load is still waiting after the single frame of StartMax, so the count is compared
        // with its earlier value and not with zero.
        const size_t queued = CorvaneAd::instance().RequestCount();
        std::optional<AdErrorCode> answer;
        c.show(Keep(answer));
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(CorvaneAd::instance().RequestCount(), queued) << "nothing is queued";
    }
}

TEST_F(CorvaneAdTest, NetworkAnswersForUnknownUnitsAndLateLoadsChangeNothing) {
    engine::MediationKnobs knobs;
    knobs.loadLatency = 0.0f;
    StartMax(knobs, Pair());
    ASSERT_TRUE(RunUntil([] { return CorvaneAd::HasVideo() && CorvaneAd::HasFull(); }, 1.0));
    // The extra frames let the loaded events leave the queue, so the count of zero below speaks
    // only of the events raised here.
    mEngine.RunFrames(3, adtest::kDt);
    // The cast is valid because StartMax has just started the Max runtime; it gives access to the
    // handlers that network answers normally reach.
    auto& adapter = static_cast<Corvane::Internal::MaxRuntime&>(CorvaneAd::instance());
    adapter.OnRewardedVideoReceivedRewardEvent("unknown");
    adapter.OnRewardedVideoClosedEvent("unknown");
    adapter.OnInterstitialLoadedEvent("unknown");
    EXPECT_EQ(CorvaneAd::instance().RequestCount(), 0u);
    for (const auto& inst : CorvaneAd::instance().AllInst()) {
        EXPECT_EQ(inst->showResult, Corvane::AdShowResult::None) << inst->ToString();
    }
}

TEST_F(CorvaneAdTest, ARuntimeWithoutAdapterLeavesTheManagerAbsent) {
    testsupport::LogCapture log;
    CorvaneAd::Init(AdRuntime::IronSource, Pair(), true);
    EXPECT_TRUE(log.Contains("找不到广告SDK IronSource"));
    // instance() can still be called after the failed Init and just lists no units.
    EXPECT_TRUE(CorvaneAd::instance().AllInst().empty());
    std::optional<AdErrorCode> answer;
    CorvaneAd::ShowVideo(Keep(answer));
    EXPECT_EQ(answer, AdErrorCode::Loading);

    // Without a manager a later Init still starts one.
    StartMax({}, Pair());
    EXPECT_EQ(CorvaneAd::adRuntime, AdRuntime::Max);
}

TEST_F(CorvaneAdTest, FailuresOfTheGamesCallbacksAreLoggedAndTheInstanceReloads) {
    testsupport::LogCapture log;
    // Kept in a named variable because Remove needs the same listener that was added.
    Corvane::SdkEvent<Corvane::AdImpressionData*>::Listener throwing = [](Corvane::AdImpressionData*) {
        throw std::runtime_error("listener broke");
    };
    CorvaneAd::onAdShown.Add(throwing);
    engine::MediationKnobs knobs;
    knobs.loadLatency = 0.0f;
    knobs.advertLength = 0.5f;
    engine::LocalMediation& mediation = StartMax(knobs, Pair());
    ASSERT_TRUE(RunUntil([] { return CorvaneAd::HasVideo(); }, 1.0));
    bool called = false;
    CorvaneAd::ShowVideo([&called](AdErrorCode) {
        called = true;
        throw std::runtime_error("callback broke");
    });
    ASSERT_TRUE(RunUntil([&] { return called; }, 2.0));
    // Allows the shown event to go out after the callback, in the same frame or the next, before
    // the throwing listener is taken off.
    mEngine.RunFrame(adtest::kDt);
    // The event is static and outlives the test, so a listener left on it would also throw in
    // later ones.
    CorvaneAd::onAdShown.Remove(throwing);
    EXPECT_TRUE(log.Contains("callback broke"));
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_EQ(mShown, 1) << "the other listeners still hear of the show";
    EXPECT_TRUE(RunUntil([] { return CorvaneAd::HasVideo(); }, 1.0));
    // Two loads, the first and the reload: neither exception kept the instance from being freed
    // after its show.
    EXPECT_EQ(mediation.CallsOf("LoadRewardedAd").size(), 2u);
}

} // namespace
