/*
 * Checks how small-spray and slot-box passes move the lamp count, how the ninth lamp leads to
 * party time, and how the countdown ends. Passes travel as events through Velmoor::eventManager,
 * while grants and timer ticks are direct calls on PartyTimeManager::Instance(). The fixture adds
 * no table controller, so the tests tick the timer and take its start flag by hand. Outcomes are
 * read back from GameData, the settings store and the scene objects. GameData is static, so a
 * starting lamp count other than the fixture's 0 is set before the pass.
 */
#include "game/table/PartyTimeManager.h"

#include "engine/core/Engine.h"
#include "game/state/GameData.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/Velmoor.h"
#include "tests/game/table/TableModesFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <any>

namespace {

class PartyTimeManagerTest : public TableModesFixture {
protected:
    /// A small ball through a small-spray box as the table raises it.
    void SmallSprayBoxPass() { Velmoor::eventManager.Invoke(EventKey::AutoSpraySmallBall, {std::any(3)}); }
    /// A small ball through the slot box.
    void SlotBoxPass() { Velmoor::eventManager.Invoke(EventKey::SlotsTrigger, {}); }
    /// The party-time timer of the table controller: a tick at once, then one a second, until it stops.
    void RunPartyTimeTimer(int ticks) {
        // The ticks run back to back with no frame between them, so no game time passes; blinking
        // or delayed effects show up only after a RunFor.
        for (int i = 0; i < ticks; ++i) {
            PartyTimeManager::Instance().CheckPartyTimeEndState();
        }
    }
};

TEST_F(PartyTimeManagerTest, TheNinthLampStartsPartyTimeOnceTheGuideHasBeenSeen) {
    Store().SetInt("firstTiggerPartyTime", 1);
    GameData::PartyTimeLightCount = 8;
    testsupport::LogCapture log;
    SmallSprayBoxPass();
    EXPECT_EQ(GameData::PartyTimeLightCount, 9);
    EXPECT_TRUE(GameData::PartyTimeTigger);
    EXPECT_TRUE(GameData::PartyTimerStart) << "the controller starts its timer and the music from this flag";
    EXPECT_EQ(Numbers().NnumberPartTime(), 30);
    // 30 has two digits, so both places of the display are lit.
    EXPECT_EQ(ShownDigits("number_partTime"), 2);
    EXPECT_FALSE(mEngine->FindAny("comma")->ActiveSelf()) << "the seconds replace the light chase";
    EXPECT_TRUE(mEngine->FindAny("number_partTime")->ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "触发PartTime时间"), 1);
    // The fixture puts this counter back afterwards but does not zero it beforehand, so the exact
    // 1 needs it to be 0 when the test starts.
    EXPECT_EQ(GameData::partytimeStartTotalCount, 1) << "counted for the statistics milestones";
    EXPECT_FALSE(Shown("btn_light")) << "the light button goes with party time";

    // The lamps blink together while it runs, and more box passes neither light nor put out lamps.
    RunFor(0.1);
    // The phase of the blink at 0.1 s is left open; a value between 0 and 9 would mean lamps out
    // of step.
    EXPECT_TRUE(LitLamps() == 0 || LitLamps() == 9) << LitLamps();
    SmallSprayBoxPass();
    SlotBoxPass();
    EXPECT_EQ(GameData::PartyTimeLightCount, 9);
}

// The settings store lives in a fresh temporary folder, so the flag is absent unless a test sets
// it.
TEST_F(PartyTimeManagerTest, WithoutTheStoredFlagTheNinthLampWaitsForTheGuide) {
    GameData::PartyTimeLightCount = 8;
    SmallSprayBoxPass();
    EXPECT_EQ(GameData::PartyTimeLightCount, 9);
    EXPECT_FALSE(GameData::PartyTimeTigger) << "party time waits until the guide is closed";
    EXPECT_FALSE(GameData::PartyTimerStart);
    EXPECT_EQ(Numbers().NnumberPartTime(), 0);

    // Lamps that arrive while the guide is open stay at the ninth.
    SmallSprayBoxPass();
    EXPECT_EQ(GameData::PartyTimeLightCount, 9);

    EXPECT_TRUE(Shown("guide_partyTime"));

    // Closing the guide for the first time starts it.
    CloseGuide("btn_guide_partyTimeClose");
    EXPECT_EQ(Store().GetInt("firstTiggerPartyTime"), 1);
    EXPECT_TRUE(GameData::PartyTimeTigger);
    EXPECT_EQ(Numbers().NnumberPartTime(), 30);
}

TEST_F(PartyTimeManagerTest, LampsCountUpAndDownWithinTheirRange) {
    struct Case {
        int lampsBefore;
        bool smallSpray; // else a slot box pass
        int lampsAfter;
    };
    // The cases cover the floor (0 stays 0) and both directions across the light button's
    // threshold (5 to 6, 6 to 5). They stay below 9, so party time never starts.
    const Case cases[] = {{0, false, 0}, {0, true, 1},  {3, true, 4},
                          {5, true, 6},  {6, false, 5}, {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lampsBefore << (c.smallSpray ? " + small spray" : " + slot box"));
        // This changes the count but not the lamps. After 3 + 1 four are lit, and the next case
        // goes from 5 to 6, so the pass must bring the whole row to the count, not switch a single
        // lamp.
        GameData::PartyTimeLightCount = c.lampsBefore;
        // 7 is no case's result, so the stored value matches only if the pass wrote it, even when
        // the count stays at 0.
        Store().SetInt("PartyTimeLightCount", 7);
        if (c.smallSpray) {
            SmallSprayBoxPass();
        } else {
            SlotBoxPass();
        }
        EXPECT_EQ(GameData::PartyTimeLightCount, c.lampsAfter);
        EXPECT_EQ(LitLamps(), c.lampsAfter);
        EXPECT_EQ(Store().GetInt("PartyTimeLightCount"), c.lampsAfter) << "the count is stored";
        EXPECT_EQ(Shown("btn_light"), c.lampsAfter >= 6);
        EXPECT_FALSE(GameData::PartyTimeTigger);
    }
}

TEST_F(PartyTimeManagerTest, ThirtyTicksEndPartyTimeAndPutTheLampsBack) {
    Store().SetInt("firstTiggerPartyTime", 1);
    PartyTimeManager::Instance().TiggerPartyTime();
    // 30 - 29 leaves 1 second, the last value at which party time still runs.
    RunPartyTimeTimer(29);
    EXPECT_TRUE(GameData::PartyTimeTigger);
    EXPECT_EQ(Numbers().NnumberPartTime(), 1);

    RunPartyTimeTimer(1);
    EXPECT_FALSE(GameData::PartyTimeTigger);
    EXPECT_EQ(Numbers().NnumberPartTime(), 0);
    EXPECT_EQ(GameData::PartyTimeLightCount, 0);
    EXPECT_TRUE(mEngine->FindAny("comma")->ActiveSelf()) << "the light chase is back";
    EXPECT_EQ(Store().GetInt("PartyTimeLightCount"), 0);
    EXPECT_TRUE(Opened("pop_partyTime")) << "another party time is offered";
    RunFor(1.0);
    EXPECT_EQ(LitLamps(), 0) << "the blink has stopped";

    // A tick after the end leaves it ended, and lamps count again.
    RunPartyTimeTimer(1);
    // The extra tick must not take the seconds to -1.
    EXPECT_EQ(Numbers().NnumberPartTime(), 0);
    EXPECT_FALSE(GameData::PartyTimeTigger);
    SmallSprayBoxPass();
    EXPECT_EQ(GameData::PartyTimeLightCount, 1);
}

TEST_F(PartyTimeManagerTest, APartyTimeGrantedAgainEndsWithoutAnotherOffer) {
    PartyTimeManager::Instance().TiggerPartyTime();
    GameData::PartytimeAgain = true;
    RunPartyTimeTimer(30);
    EXPECT_FALSE(GameData::PartyTimeTigger);
    // The end uses up the flag, so it does not carry over to a later party time.
    EXPECT_FALSE(GameData::PartytimeAgain);
    // Gives an offer that opens late the time to appear before its absence is checked.
    RunFor(0.5);
    EXPECT_FALSE(Opened("pop_partyTime"));
}

TEST_F(PartyTimeManagerTest, PartyTimeGrantedWhileItRunsStartsAfreshOnTheRunningTimer) {
    PartyTimeManager::Instance().TiggerPartyTime();
    GameData::PartyTimerStart = false; // taken by the controller, which starts its timer
    RunPartyTimeTimer(20);
    PartyTimeManager::Instance().TiggerPartyTime();
    // 10 seconds were left after 20 ticks; the new grant sets 30 again instead of adding up to 40.
    EXPECT_EQ(Numbers().NnumberPartTime(), 30);
    EXPECT_FALSE(GameData::PartyTimerStart) << "a second timer would count it down twice as fast";
    RunPartyTimeTimer(29);
    EXPECT_TRUE(GameData::PartyTimeTigger);
    RunPartyTimeTimer(1);
    EXPECT_FALSE(GameData::PartyTimeTigger);
}

} // namespace
