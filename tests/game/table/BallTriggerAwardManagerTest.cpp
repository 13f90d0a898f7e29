/*
 * Checks how table events turn into balls to spray and slot spins to come. A test sets the
 * party-time lamps and flag in GameData, invokes an event code through the event manager and reads
 * the award manager registered in Velmoor. In that manager a flag says that a ball is due now, and
 * a counter holds the ones still owed after it. Handlers are registered by Init, so an event
 * reaches a manager only after that call.
 */
#include "game/table/BallTriggerAwardManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/slots/SymbolBoard.h"
#include "game/state/GameData.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/Velmoor.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// Puts back the party-time state that the lamp calls change.
struct PartyTimeGuard {
    // Writes back the values copied when the guard was built, so the lamps a test lights do not
    // count in the next one.
    ~PartyTimeGuard() {
        GameData::PartyTimeLightCount = lamps;
        GameData::PartyTimeTigger = running;
        GameData::PartyTimerStart = starting;
    }
    const int lamps = GameData::PartyTimeLightCount;
    const bool running = GameData::PartyTimeTigger;
    const bool starting = GameData::PartyTimerStart;
};

class BallTriggerAwardManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Party time starts at the ninth lamp without its first-time guide.
        mEngine.Settings().SetInt("firstTiggerPartyTime", 1);
        NewManager();
    }
    // Runs before the fixture's members are destroyed, so the manager and the board pointer are
    // gone while the engine still exists.
    void TearDown() override {
        Velmoor::ballTriggerAwardManager.reset();
        Velmoor::symbolBoard.Reset();
    }
    /// A fresh manager, registered like the controller does at each scene start.
    BallTriggerAwardManager& NewManager() {
        // The new manager is built before the assignment destroys the old one. Init then registers
        // its handlers in place of the earlier ones.
        Velmoor::ballTriggerAwardManager = std::make_unique<BallTriggerAwardManager>();
        Velmoor::ballTriggerAwardManager->Init();
        return *Velmoor::ballTriggerAwardManager;
    }

    // Declared before the engine, so it is destroyed after it and has the last word on the
    // party-time state.
    PartyTimeGuard mGuard;
    engine::Engine mEngine;
};

// An event adds its count, and if no ball is due yet one is taken off at once and the flag set.
// Three small balls leave 2 owed, or 3 when the flag was already up. In party time small counts
// double first: 3 becomes 6 and leaves 5, and 6 becomes 12 and leaves 11. A small ball lights a
// lamp up to the ninth, a big one puts a lamp out but not below zero, and in party time the lamps
// stay at nine.
TEST_F(BallTriggerAwardManagerTest, EventsOweSpraysWithPartyTimeDoublingDecidedBeforeTheLamp) {
    const struct {
        const char* name;
        int lampsBefore;
        bool partyTimeBefore;
        bool flagBefore;
        int key;
        int count;
        int owedAfter;
        bool flagAfter;
        int lampsAfter;
        bool partyTimeAfter;
    } cases[] = {
        {"small, no party time", 2, false, false, EventKey::AutoSpraySmallBall, 3, 2, true, 3, false},
        {"small while a ball is due", 2, false, true, EventKey::AutoSpraySmallBall, 3, 3, true, 3, false},
        {"small during party time is doubled", 9, true, false, EventKey::AutoSpraySmallBall, 3, 5, true, 9,
         true},
        {"slot win of six during party time", 9, true, false, EventKey::AutoSpraySmallBall, 6, 11, true, 9,
         true},
        // The ball whose lamp starts party time gets the plain count.
        {"small lighting the ninth lamp", 8, false, false, EventKey::AutoSpraySmallBall, 3, 2, true, 9, true},
        {"big puts a lamp out", 4, false, false, EventKey::AutoSprayBigBall, 1, 0, true, 3, false},
        {"big during party time is not doubled here", 9, true, false, EventKey::AutoSprayBigBall, 2, 1, true,
         9, true},
        {"big while one is due", 0, false, true, EventKey::AutoSprayBigBall, 3, 3, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each row, so both counters start at zero and nothing is carried over
        // from the row before.
        BallTriggerAwardManager& awards = NewManager();
        GameData::PartyTimeLightCount = c.lampsBefore;
        GameData::PartyTimeTigger = c.partyTimeBefore;
        // Selects which flag and counter the row is about. The conditional below names a variable,
        // not a value, and so can be assigned to.
        const bool small = c.key == EventKey::AutoSpraySmallBall;
        (small ? awards.triggerSmallBallAward : awards.triggerBigBallAward) = c.flagBefore;

        Velmoor::eventManager.Invoke(c.key, {c.count});

        EXPECT_EQ(small ? awards.autoSpraySmallBall : awards.autoSprayBigBall, c.owedAfter);
        EXPECT_EQ(small ? awards.triggerSmallBallAward : awards.triggerBigBallAward, c.flagAfter);
        // The other kind's counter must stay untouched by this event.
        EXPECT_EQ(small ? awards.autoSprayBigBall : awards.autoSpraySmallBall, 0);
        EXPECT_EQ(GameData::PartyTimeLightCount, c.lampsAfter);
        EXPECT_EQ(GameData::PartyTimeTigger, c.partyTimeAfter);
    }
}

TEST_F(BallTriggerAwardManagerTest, OwedBallsAreTakenOneAtATimeAndNeverBelowZero) {
    BallTriggerAwardManager& awards = *Velmoor::ballTriggerAwardManager;
    GameData::PartyTimeLightCount = 0;
    GameData::PartyTimeTigger = false;
    // Three balls: one is due at once and two remain owed.
    Velmoor::eventManager.Invoke(EventKey::AutoSpraySmallBall, {3});
    std::vector<int> owed;
    for (int release = 0; release < 4; ++release) {
        // Clearing the flag plays the part of a ball having been released, after which the check
        // may make the next one due.
        awards.triggerSmallBallAward = false;
        awards.CheckAutoSpraySmallBallState();
        // Records what is left after each release, or -1 when no ball became due. The two owed
        // balls give 1 and 0, and the last two rounds find nothing.
        owed.push_back(awards.triggerSmallBallAward ? awards.autoSpraySmallBall : -1);
    }
    EXPECT_EQ(owed, (std::vector<int>{1, 0, -1, -1}));
    EXPECT_EQ(awards.autoSpraySmallBall, 0);
}

TEST_F(BallTriggerAwardManagerTest, ASlotTriggerDuringASpinWaitsAndPutsALampOut) {
    BallTriggerAwardManager& awards = *Velmoor::ballTriggerAwardManager;
    engine::SceneObject* root = mEngine.CreateObject("Velmoor");
    SymbolBoard* board = root->AddComponent<SymbolBoard>();
    // Marks a spin as running, so the trigger has to be counted in slotsTime instead of starting
    // another.
    board->slotsStart = true;
    Velmoor::symbolBoard = board;
    GameData::PartyTimeLightCount = 5;
    GameData::PartyTimeTigger = false;

    Velmoor::eventManager.Invoke(EventKey::SlotsTrigger, {});
    EXPECT_EQ(awards.slotsTime, 1);
    EXPECT_TRUE(board->slotsStart);
    EXPECT_EQ(GameData::PartyTimeLightCount, 4);

    // The spins-again popup grants one more the same way.
    awards.SlotsTriggers();
    // Waiting spins add up: one from the event and one from the direct call.
    EXPECT_EQ(awards.slotsTime, 2);
}

TEST_F(BallTriggerAwardManagerTest, InitRegistersTheThreeCodesAndAFreshSceneManagerTakesThemOver) {
    // Set up before the second manager is made, so that an error logged while it registers the
    // same codes would be caught.
    testsupport::LogCapture log;
    EXPECT_TRUE(Velmoor::eventManager.IsRegisterName(EventKey::AutoSpraySmallBall));
    EXPECT_TRUE(Velmoor::eventManager.IsRegisterName(EventKey::AutoSprayBigBall));
    EXPECT_TRUE(Velmoor::eventManager.IsRegisterName(EventKey::SlotsTrigger));
    EXPECT_TRUE(Velmoor::eventManager.IsRegisterName(EventKey::SlotsTrigger)) << "asking changes nothing";

    BallTriggerAwardManager& second = NewManager();
    EXPECT_TRUE(log.Errors().empty());
    GameData::PartyTimeTigger = false;
    Velmoor::eventManager.Invoke(EventKey::AutoSprayBigBall, {2});
    // The change shows in the new manager, which proves that the event reaches it and not the one
    // it replaced: of two balls one is due and one owed.
    EXPECT_TRUE(second.triggerBigBallAward);
    EXPECT_EQ(second.autoSprayBigBall, 1);
}

} // namespace
