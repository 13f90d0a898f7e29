#include "framework/sdk/DummyRuntime.h"
#include "framework/sdk/PcRuntime.h"

#include "tests/framework/sdk/AdManagerFixture.h"

using Corvane::AdErrorCode;
using Corvane::AdLifeState;
using Corvane::AdRuntime;
using Corvane::AdType;
using Corvane::AdUnit;
using Corvane::CorvaneAd;

namespace {

using AdAdaptersTest = adtest::AdManagerFixture;

TEST_F(AdAdaptersTest, DesktopAdvertsLoadAndShowAtOnce) {
    CorvaneAd::Init(AdRuntime::Editor,
                    {AdUnit(AdType::Reward, "r1"), AdUnit(AdType::Full, "f1"), AdUnit(AdType::Native, "n1")},
                    true);
    ASSERT_NE(dynamic_cast<Corvane::Internal::PcRuntime*>(&CorvaneAd::instance()), nullptr);
    // Waiting for an empty queue as well as for the adverts makes sure the loaded events have gone
    // out before they are checked.
    ASSERT_TRUE(RunUntil(
        [] {
            return CorvaneAd::HasVideo() && CorvaneAd::HasFull() && CorvaneAd::HasNative() &&
                   CorvaneAd::instance().RequestCount() == 0;
        },
        1.0));
    // Each load answers inside the frame that takes it from the queue; its loaded event comes a frame later.
    ASSERT_EQ(mLoaded, (std::vector<AdType>{AdType::Reward, AdType::Full, AdType::Native}));
    const Corvane::AdInst* first = CorvaneAd::instance().GetInst("r1");
    ASSERT_NE(first, nullptr);
    // Dividing by the frame length and adding 0.5 rounds the load stamp to a frame number: 0.05 s
    // at 60 frames a second is frame 3. The event has to come in a later frame than that.
    EXPECT_GT(mLoadedFrames[0], static_cast<int64_t>(first->lastLoadTime / adtest::kDt + 0.5));

    struct Case {
        const char* name;
        AdType type;
        const char* id;
        AdErrorCode answer;
        int shown;
    };
    // The native advert loads like the others, but showing it ends in NoImpressionData and raises
    // no shown event.
    const std::vector<Case> cases = {
        {"full", AdType::Full, "f1", AdErrorCode::None, 1},
        {"rewarded", AdType::Reward, "r1", AdErrorCode::None, 1},
        {"native", AdType::Native, "n1", AdErrorCode::NoImpressionData, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The used advert of the case before has queued a reload. The queue has to be empty, or
        // the show would not be taken in the very next frame and the count of two frames below
        // would not hold.
        ASSERT_TRUE(RunUntil(
            [&] { return CorvaneAd::HasAd(c.type) && CorvaneAd::instance().RequestCount() == 0; }, 1.0));
        mShown = 0;
        std::optional<AdErrorCode> answer;
        int64_t answeredIn = 0;
        const int64_t asked = Frame();
        if (c.type == AdType::Full) {
            CorvaneAd::ShowFull(Keep(answer, &answeredIn));
        } else if (c.type == AdType::Reward) {
            CorvaneAd::ShowVideo(Keep(answer, &answeredIn));
        } else {
            CorvaneAd::ShowNative(Keep(answer, &answeredIn));
        }
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, 1.0));
        EXPECT_EQ(*answer, c.answer);
        EXPECT_EQ(answeredIn, asked + 2) << "taken in the next frame, answered in the one after";
        EXPECT_EQ(mShown, c.shown);
        EXPECT_EQ(CorvaneAd::instance().GetInst(c.id)->lifeState, AdLifeState::RequestLoad)
            << "queued for its next load in the answer's frame";
    }
}

TEST_F(AdAdaptersTest, TheNoAdvertNetworkRetriesWithTheBackOffForEver) {
    CorvaneAd::Init(AdRuntime::Dummy, {AdUnit(AdType::Reward, "r1")}, true);
    ASSERT_NE(dynamic_cast<Corvane::Internal::DummyRuntime*>(&CorvaneAd::instance()), nullptr);
    const Corvane::AdInst* inst = CorvaneAd::instance().GetInst("r1");
    ASSERT_NE(inst, nullptr);
    std::vector<float> attempts;
    // No game time is negative, so the first stamp read counts as an attempt.
    float last = -1.0f;
    // Seven attempts need 3 + 8 + 10 + 12 + 15 + 15 = 63 seconds of waiting, so the limit of 80
    // only stops a run that has gone wrong.
    while (attempts.size() < 7 && mEngine.GetClock().GameTime() < 80.0) {
        mEngine.RunFrame(adtest::kDt);
        EXPECT_FALSE(CorvaneAd::HasVideo());
        if (inst->lastLoadTime != last) {
            last = inst->lastLoadTime;
            attempts.push_back(last);
        }
    }
    ASSERT_EQ(attempts.size(), 7u);
    // Seven attempts have six gaps between them; the wait grows to 15 s and then stays there.
    const std::vector<float> expected = {3, 8, 10, 12, 15, 15};
    for (size_t i = 0; i < expected.size(); ++i) {
        // The stamps are floats: a wait met on its very frame may read a float step short.
        const float gap = attempts[i + 1] - attempts[i];
        EXPECT_GE(gap, expected[i] - 1e-4f) << i;
        EXPECT_LT(gap, expected[i] + 0.1f) << i;
    }
    std::optional<AdErrorCode> answer;
    CorvaneAd::ShowVideo(Keep(answer));
    // No frame has run since the request: with nothing loaded, the show is refused inside the call
    // instead of being queued.
    EXPECT_EQ(answer, AdErrorCode::Loading);
}

} // namespace
