// The game-server client against the local development server on loopback, in the shipped game scene.
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "framework/sdk/TLAppsFlyer.h"
#include "game/net/HttpManager.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/Velmoor.h"
#include "game/ui/ActivityManager.h"
#include "tests/game/net/GameServerFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// Adds two probes to the server fixture. One looks at what the game has stored, the other at what
// the server has received, so a test can tell a request that was sent from an answer that was
// applied.
class GameServerTest : public gameserver::GameServerFixture {
protected:
    bool HasActivity() const { return !mEngine->Settings().GetString("activityId").empty(); }
    // The count belongs to the server and runs on when a scene is opened again, so a test with
    // several scenes compares differences.
    int Requests(const std::string& word) const {
        return mServer->RequestCount("/Prod/marketingActivity/" + word);
    }
};

// Gives "?" when the object or its text component is absent, so a comparison fails with a readable
// value instead of a null access.
std::string ButtonText(engine::Engine& engine) {
    engine::SceneObject* text = engine.FindAny("prizebuttonText");
    return text != nullptr && text->GetComponent<engine::Text>()
               ? text->GetComponent<engine::Text>()->GetText()
               : "?";
}

} // namespace

TEST_F(GameServerTest, LoginActivityNoticesAndBothBindsReachTheGame) {
    // The player id has to be in the settings as the scene opens; it comes back below as the user
    // id of the OneSignal binding.
    OpenScene([](engine::SettingsStore& store) { store.SetString("OneSingalPlayerId", "push-player-77"); });
    // Waits for both results, so the test does not depend on which answer arrives first.
    ASSERT_TRUE(PlayUntil([this] { return HasActivity() && !GameData::marquees.empty(); }));

    // Login: the server's account for this device.
    EXPECT_EQ(mServer->AccountId(GameConstData::AppId, GameData::deviceId), GameData::accountId);
    // The running activity: stored, counted down, its button shown.
    const devserver::Activity activity = *mServer->CurrentActivity();
    EXPECT_EQ(GameData::lotteryActivityId, activity.activityId);
    EXPECT_EQ(mEngine->Settings().GetString("activityId"), activity.activityId);
    EXPECT_EQ(GameData::targetValue, activity.targetValue);
    EXPECT_EQ(GameData::targetRepeatTimes, activity.targetRepeatTimes);
    // The total starts at one target and grows by another each time a target is reached, as the
    // next test shows.
    EXPECT_EQ(GameData::totalMarqueeCount, static_cast<float>(activity.targetValue));
    EXPECT_EQ(GameData::MarketActivityUrl, mServer->BaseUrl() + activity.urlPath);
    EXPECT_GT(GameData::endTimeDis, 10);
    EXPECT_TRUE(Shown("prizebutton"));
    EXPECT_EQ(ButtonText(*mEngine), "0/" + std::to_string(activity.targetValue));
    // Its tips were shown once and marked under the key named after the activity.
    if (!activity.tips.empty()) {
        EXPECT_EQ(mEngine->Settings().GetString(activity.activityId), activity.activityId);
    }
    // The notices: the lists hold the server's messages, and the strip shows.
    ASSERT_EQ(GameData::marquees.size(), mServer->Notices().size());
    EXPECT_EQ(GameData::placeholdersContent, GameData::marquees);
    EXPECT_TRUE(Shown("notice"));
    // Both identifiers are bound to the account.
    ASSERT_TRUE(PlayUntil([&] { return mServer->Bindings(GameData::accountId).size() == 2; }));
    // The loop picks its checks by type, so the two bindings may arrive in either order.
    for (const devserver::Binding& binding : mServer->Bindings(GameData::accountId)) {
        if (binding.type == "OneSignal") {
            EXPECT_EQ(binding.userId, "push-player-77");
        } else {
            EXPECT_EQ(binding.type, "Appsflyer");
            EXPECT_EQ(binding.appId, GameConstData::AppPackage);
            EXPECT_EQ(binding.userId, Corvane::TLAppsFlyer::GetAppFlyerID());
        }
        EXPECT_EQ(binding.boundDevice, "android");
    }
}

TEST_F(GameServerTest, TheDropThatReachesTheTargetDrawsAndTheDrawPulsesTheButton) {
    OpenScene();
    ASSERT_TRUE(PlayUntil([this] { return HasActivity(); }));
    const int target = GameData::targetValue;
    // With a target of 1 the second drop below would reach the raised total of 2 and be due
    // another draw.
    ASSERT_GT(target, 1);
    // Starts one drop short. For a target of 100 the count goes from 99 to 100, the button reads
    // 100/100, one lottery is due and the total becomes 200.
    GameData::curMarqueeCount = static_cast<float>(target - 1);
    GameSaveData::Instance().RequestTotalDropBall();
    EXPECT_EQ(ButtonText(*mEngine), std::to_string(target) + "/" + std::to_string(target));
    EXPECT_EQ(GameData::lotteries, 1);
    EXPECT_EQ(GameData::totalMarqueeCount, static_cast<float>(2 * target));
    // The server records the draw before the game has handled the answer, so the pulse needs a
    // wait of its own.
    ASSERT_TRUE(PlayUntil([&] { return mServer->Draws(GameData::accountId).size() == 1; }));
    ActivityManager* activity = Velmoor::activityManager.Get();
    ASSERT_TRUE(PlayUntil([&] { return activity->tweener.IsActive(); }))
        << "the confirmed draw pulses the face";

    // This drop lies between two targets. With a target of 100 the button now reads 101/200,
    // because the label takes up the raised total only here, and the server still holds one draw.
    GameSaveData::Instance().RequestTotalDropBall();
    EXPECT_EQ(ButtonText(*mEngine), std::to_string(target + 1) + "/" + std::to_string(2 * target));
    EXPECT_EQ(mServer->Draws(GameData::accountId).size(), 1u);
}

TEST_F(GameServerTest, AServerThatFailsLeavesTheGamePlayingAndNoticesAreAskedForEveryFiveSeconds) {
    struct Case {
        devserver::FaultKind kind;
        const char* name;
    };
    const Case cases[] = {{devserver::FaultKind::ServerError, "500"},
                          {devserver::FaultKind::Garbage, "garbage"},
                          {devserver::FaultKind::Drop, "dropped"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault is set on the common path, so login, activity and notices all fail together.
        mServer->SetFault("/Prod/marketingActivity/", devserver::Fault{c.kind, 0.0});
        // The server lives through all three cases, so its counters are noted before each scene
        // opens.
        const int before = Requests("marquee");
        const int loginsBefore = Requests("init");
        OpenScene();
        // Asking every 5 s from the start gives at most 7 requests in 31 s, at 0, 5 and so on up
        // to 30. The lower bound of 5 leaves room for a late start and for the time each failure
        // takes. Pacing matters because unpaced game seconds could pass faster than the answers
        // arrive.
        PacedRunFor(31.0);
        EXPECT_TRUE(GameData::accountId.empty());
        EXPECT_FALSE(HasActivity());
        EXPECT_TRUE(GameData::marquees.empty());
        EXPECT_FALSE(Shown("prizebutton"));
        EXPECT_FALSE(Shown("notice"));
        const int asked = Requests("marquee") - before;
        EXPECT_GE(asked, 5) << "asked again after each failure";
        EXPECT_LE(asked, 7) << "no more often than every 5 s";
        EXPECT_EQ(Requests("init") - loginsBefore, 1) << "login is not retried";
        EXPECT_TRUE(GameData::FormalStart) << "the table plays on";
    }
    // Once the server answers again the notices arrive at the next ask.
    mServer->ClearFaults();
    // No scene is opened here: the one from the last case is still running and has to recover by
    // itself.
    ASSERT_TRUE(PlayUntil([] { return !GameData::marquees.empty(); }));
}

TEST_F(GameServerTest, ASlowServerNeverHoldsTheFrameAndADownOneIsAskedWithoutEnd) {
    mServer->SetFault("/Prod/marketingActivity/", devserver::Fault{devserver::FaultKind::Slow, 2.0});
    OpenScene();
    const auto start = std::chrono::steady_clock::now();
    // Each answer is held back for 2 s, so a frame that waited for one would push this single
    // second of game time past the limit below.
    RunFor(1.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
        << "frames ran while it waited";
    ASSERT_TRUE(PlayUntil([] { return !GameData::accountId.empty() && !GameData::marquees.empty(); }))
        << "the slow answers still count";

    mServer->Stop();
    // Capturing starts before the scene opens, so the first failed request is in the log.
    testsupport::LogCapture log;
    OpenScene();
    // Sixteen seconds leave room for about three repeats at 5 s intervals, so a single log line
    // shows that later failures stay quiet.
    PacedRunFor(16.0);
    EXPECT_TRUE(GameData::FormalStart);
    const std::vector<std::string> lines = log.Of(engine::LogLevel::Info);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("\"marquee\" failed") != std::string::npos;
                            }),
              1)
        << "a server that stays down is logged once";
}

TEST_F(GameServerTest, TheMarqueeScrollsTheServersNoticesAndAsksAgainAfterEachPass) {
    OpenScene();
    ASSERT_TRUE(PlayUntil([] { return !GameData::marquees.empty(); }));
    const double arrived = Now();
    engine::SceneObject* strip = mEngine->FindAny("noticeItemParent");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->ChildCount(), mServer->Notices().size()) << "one item a notice";
    // Exactly one request so far makes the counts of 2 and 3 below stand for the first and second
    // pass.
    ASSERT_EQ(Requests("marquee"), 1);

    const float start = strip->GetTransform().LocalPosition().x;
    // Three seconds at 240 a second would be 720 units. The check asks for just over 240, which
    // allows for a pause before the strip moves.
    PacedRunFor(3.0);
    EXPECT_LT(strip->GetTransform().LocalPosition().x, start - 240.0f) << "scrolling left";
    // The bound that follows comes to about 7.67 s, 1 s plus 1600 / 240. It leaves out the strip's
    // own width, which only makes the pass longer.
    ASSERT_TRUE(PlayUntil([&] { return Requests("marquee") == 2; }));
    // A pass runs from x 800 until the strip's whole width and 800 more have gone by, at 240 a second.
    EXPECT_GT(Now() - arrived, 1.0 + 1600.0 / 240.0);
    ASSERT_TRUE(PlayUntil([&] { return Requests("marquee") == 3; })) << "and again after the next pass";
}
