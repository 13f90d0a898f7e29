// Acceptance tests on the shipped game scene with real Bullet: balls are put on the real table and the
// physics carries them through the boxes, the scoring area and the wheel; the tests judge what the player
// would see follow (sprays, spins, lamps, balances, the camera).

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "game/slots/CellBase.h"
#include "game/slots/SymbolBoard.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/Velmoor.h"
#include "tests/game/table/TableSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tablescene::Spray;
using tablescene::TableSceneFixture;

// The table's fixed points, as the player sees them: where sprays enter and where the camera stands for
// the table and for the wheel.
constexpr engine::Vector3 kSmallSprayPoint{1.62f, 0.98f, 3.35f};
constexpr engine::Vector3 kBigSprayPoint{-1.68f, 1.13f, 3.2f};
constexpr float kTableViewX = 0.0f;
constexpr float kWheelViewX = -2.9f;
/// Seconds between two sprayed balls.
constexpr double kSprayInterval = 0.5;

/// Slack for times measured in whole frames.
constexpr double kFrameSlack = 1.5 * tablescene::kFrame;

/// The first box of the table that does `kind`.
const BoxTable::Box& FirstBoxOf(BoxTable::Kind kind) {
    const std::vector<BoxTable::Box>& boxes = Velmoor::boxTable.Boxes();
    const auto it =
        std::find_if(boxes.begin(), boxes.end(), [&](const BoxTable::Box& box) { return box.kind == kind; });
    EXPECT_NE(it, boxes.end()) << "the table has no box of that kind";
    return it == boxes.end() ? boxes.front() : *it;
}

class TableSceneTest : public TableSceneFixture {
protected:
    int Boxes() const { return static_cast<int>(Velmoor::boxTable.Count()); }

    /// A point above `box`, clear of the bottom row of nails, from which a ball falls straight through that
    /// box only: above the middle of the gap between the two bottom-row nails on either side of the box's
    /// middle (over a wide box a nail may stand right above its middle).
    engine::Vector3 AboveBox(const BoxTable::Box& box) const {
        const engine::SceneObject* volume = mEngine->FindAny(box.tag);
        EXPECT_NE(volume, nullptr) << box.tag;
        const float x = volume != nullptr ? volume->GetTransform().Position().x : 0.0f;
        std::vector<engine::Vector3> nails;
        for (const auto& root : mEngine->ActiveScene().Roots()) {
            if (root->Name() == "nail") {
                nails.push_back(root->GetTransform().Position());
            }
        }
        float lowest = 1e9f;
        for (const engine::Vector3& nail : nails) {
            lowest = std::min(lowest, nail.y);
        }
        std::vector<float> row;
        for (const engine::Vector3& nail : nails) {
            if (nail.y < lowest + 0.01f) {
                row.push_back(nail.x);
            }
        }
        std::sort(row.begin(), row.end());
        float dropX = x;
        for (size_t i = 0; i + 1 < row.size(); ++i) {
            if (row[i] <= x && x <= row[i + 1]) {
                dropX = (row[i] + row[i + 1]) / 2.0f;
            }
        }
        return {dropX, 2.35f, 2.645f};
    }
    /// Lets a small ball fall through `box` and runs until that box's light comes on; false when it never
    /// does within 1.5 s.
    bool PassBox(const BoxTable::Box& box) {
        PlaceSmallBall(AboveBox(box));
        return RunUntilTrue([&] { return Shown("EF_dengpai" + std::to_string(box.light)); }, 1.5);
    }
};

// Each box of the table, passed by a real ball: the small-ball boxes owe their sprayed small balls and
// light a party-time lamp, the big-ball boxes owe their sprayed big balls and put a lamp out, the slot box
// starts a spin and puts a lamp out. Only the passed box lights up.
TEST_F(TableSceneTest, ABallThroughEachBoxRaisesThatBoxsEvent) {
    // A copy: each scene start reads the table afresh.
    const std::vector<BoxTable::Box> boxes = Velmoor::boxTable.Boxes();
    for (const BoxTable::Box& box : boxes) {
        SCOPED_TRACE(box.tag);
        const bool small = box.kind == BoxTable::Kind::SmallSpray;
        const bool big = box.kind == BoxTable::Kind::BigSpray;
        const bool spin = box.kind == BoxTable::Kind::Slots;
        ASSERT_TRUE(!spin || box.amount == 1) << "one spin runs at a time; this case counts one";
        const int lampsAfter = small ? 4 : 2; // from 3 lit
        OpenScene([](engine::SettingsStore& store) { store.SetInt("PartyTimeLightCount", 3); });
        RunUntil(1.5);
        ASSERT_EQ(GameData::PartyTimeLightCount, 3);
        ASSERT_EQ(ShownCount("lightUp", 9), 3);
        ASSERT_EQ(ShownCount("EF_dengpai", Boxes()), 0);

        ASSERT_TRUE(PassBox(box)) << "the ball never lit its box";
        EXPECT_EQ(ShownCount("EF_dengpai", Boxes()), 1) << "the ball must pass its own box only";
        RunFor(2.0);

        EXPECT_EQ(Sprays(false).size(), static_cast<size_t>(small ? box.amount : 0));
        EXPECT_EQ(Sprays(true).size(), static_cast<size_t>(big ? box.amount : 0));
        for (const Spray& spray : Sprays(false)) {
            EXPECT_LT(engine::Vector3::Distance(spray.position, kSmallSprayPoint), 0.15f);
        }
        for (const Spray& spray : Sprays(true)) {
            EXPECT_LT(engine::Vector3::Distance(spray.position, kBigSprayPoint), 0.15f);
        }
        EXPECT_EQ(Velmoor::ballTriggerAwardManager->autoSpraySmallBall, 0);
        EXPECT_EQ(Velmoor::ballTriggerAwardManager->autoSprayBigBall, 0);
        EXPECT_EQ(Velmoor::symbolBoard->slotsStart, spin);
        EXPECT_EQ(GameData::slotTotalCount, spin ? 1 : 0);
        EXPECT_EQ(Velmoor::ballTriggerAwardManager->slotsTime, 0);
        EXPECT_EQ(GameData::PartyTimeLightCount, lampsAfter);
        EXPECT_EQ(ShownCount("lightUp", 9), lampsAfter);
    }
}

// The three small balls a box owes enter at the small-ball spray point one after another, 0.5 s apart,
// the first on the frame after the pass.
TEST_F(TableSceneTest, OwedSpraysComeOutHalfASecondApartAtTheSprayPoint) {
    OpenScene();
    RunUntil(1.5);
    const BoxTable::Box& box = FirstBoxOf(BoxTable::Kind::SmallSpray);
    ASSERT_EQ(box.amount, 3) << "the case follows the shipped small-spray box";
    ASSERT_TRUE(PassBox(box));
    const double passed = Now();
    RunFor(3.0);

    const std::vector<Spray> sprays = Sprays(false);
    ASSERT_EQ(sprays.size(), 3u);
    EXPECT_LE(sprays[0].time - passed, 2 * tablescene::kFrame);
    for (size_t i = 0; i < sprays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(engine::Vector3::Distance(sprays[i].position, kSmallSprayPoint), 0.15f);
        if (i > 0) {
            EXPECT_NEAR(sprays[i].time - sprays[i - 1].time, kSprayInterval, kFrameSlack);
        }
    }
    EXPECT_TRUE(Sprays(true).empty());
}

/// What a hand pays, by the slot prize rules.
struct Payout {
    int dollars = 0;
    int lottery = 0;
    int gc = 0;
    int smallSprays = 0;
    int bigSprays = 0;
};

Payout PayoutOf(const std::vector<int>& hand) {
    Payout pay;
    if (hand.size() < 3 || hand[0] != hand[1] || hand[1] != hand[2]) {
        return pay;
    }
    switch (hand[0]) {
    case 1:
    case 2: {
        const size_t prize = static_cast<size_t>(hand[0] - 1);
        pay.dollars = prize < GameData::slotsDollarAward.size() ? GameData::slotsDollarAward[prize] : 0;
        break;
    }
    case 3:
        pay.lottery = 500;
        break;
    case 4:
        pay.lottery = 800;
        break;
    case 5:
        pay.gc = 400;
        break;
    case 6:
        pay.gc = 500;
        break;
    case 7:
        pay.bigSprays = 1;
        break;
    case 9:
        pay.smallSprays = 3;
        break;
    case 10:
        pay.smallSprays = 6;
        break;
    case 11:
        pay.bigSprays = 2;
        break;
    case 12:
        pay.bigSprays = 3;
        break;
    default:
        break;
    }
    return pay;
}

// A spin started by a ball through the slot box: the reels stop left to right at 2.0, 2.2 and 2.4 s, the
// spin ends after the third reel's stop shake, the front faces show the hand and the hand is paid, into a
// balance or as a spray. The scripted first hands are replaced by the case's hand; an empty script leaves
// the draw to the reward control.
TEST_F(TableSceneTest, ASlotSpinStopsItsReelsInTurnAndPaysTheDrawnHand) {
    const std::vector<std::vector<int>> hands = {
        {5, 5, 5}, {3, 3, 3}, {1, 1, 1}, {9, 9, 9}, {11, 11, 11}, {4, 5, 6}, {},
    };
    for (const std::vector<int>& scripted : hands) {
        SCOPED_TRACE(scripted.empty() ? std::string("drawn hand")
                                      : "hand " + std::to_string(scripted[0]) + std::to_string(scripted[1]) +
                                            std::to_string(scripted[2]));
        OpenScene();
        RunUntil(1.5);
        ConfigData::Instance().slotResult.clear();
        if (!scripted.empty()) {
            ConfigData::Instance().slotResult.push_back(scripted);
        }
        const int dollars = GameData::DollarAmount;
        const int lottery = GameData::LotteryAmount;
        const int gc = GameData::GCAmount;

        ASSERT_TRUE(PassBox(FirstBoxOf(BoxTable::Kind::Slots)));
        ASSERT_TRUE(Velmoor::symbolBoard->slotsStart);
        const double started = Now();
        const std::vector<int> hand = Velmoor::symbolBoard->handList;
        ASSERT_EQ(hand.size(), 3u);
        if (!scripted.empty()) {
            EXPECT_EQ(hand, scripted);
        }

        ASSERT_TRUE(RunUntilTrue([] { return !Velmoor::symbolBoard->slotsStart; }, 4.0))
            << "the spin never ended";
        const double ended = Now();
        ASSERT_EQ(ReelStops().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(ReelStops()[i] - started, 2.0 + 0.2 * static_cast<double>(i), 2 * kFrameSlack)
                << "reel " << i;
        }
        EXPECT_GT(ended - started, 2.4);
        EXPECT_LT(ended - started, 2.9);
        for (size_t i = 0; i < 3; ++i) {
            const auto* face =
                Velmoor::symbolBoard->cellList[i]->cell[0]->GetComponentInChildren<engine::MeshRenderer>(
                    true);
            ASSERT_NE(face, nullptr);
            ASSERT_NE(face->GetMaterial(), nullptr);
            EXPECT_EQ(face->GetMaterial()->name, "slots/material/symbol_" + std::to_string(hand[i]))
                << "reel " << i;
        }

        const Payout pay = PayoutOf(hand);
        EXPECT_EQ(GameData::DollarAmount - dollars, pay.dollars);
        EXPECT_EQ(GameData::LotteryAmount - lottery, pay.lottery);
        EXPECT_EQ(GameData::GCAmount - gc, pay.gc);
        RunFor(0.5 * (pay.smallSprays + pay.bigSprays) + 0.5);
        EXPECT_EQ(Sprays(false).size(), static_cast<size_t>(pay.smallSprays));
        EXPECT_EQ(Sprays(true).size(), static_cast<size_t>(pay.bigSprays));
        for (const Spray& spray : Sprays(false)) {
            EXPECT_GT(spray.time, ended - tablescene::kFrame) << "sprayed before the spin was paid";
        }
        for (const Spray& spray : Sprays(true)) {
            EXPECT_GT(spray.time, ended - tablescene::kFrame) << "sprayed before the spin was paid";
        }
    }
}

// A plain big ball that falls into the scoring area sends a ball onto the wheel: the camera pans to the
// wheel, the ball lands through a box, the box's colour pays its ladder's current entry and climbs one
// level (a full ladder starts again), and the camera comes back to the table.
TEST_F(TableSceneTest, APlainBigBallInTheScoringAreaPaysTheWheelLadderOfTheBoxItLandsThrough) {
    struct Case {
        int colour;
        const char* levelKey;
        const char* lampPrefix;
        int level;
    };
    const Case cases[] = {
        {0, "wheelLotterCurrentLightUPCount", "EF_light_lottery_", 2},
        {1, "wheelDollarCurrentLightUPCount", "EF_light_dollar_", 0},
        {2, "wheelPaypalCurrentLightUPCount", "EF_light_paypal_", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.colour) + " level " + std::to_string(c.level));
        // Every box shows the case's colour, so whichever box the ball takes pays that ladder.
        GameData::wheelColorList.assign(6, c.colour);
        OpenScene([&](engine::SettingsStore& store) { store.SetInt(c.levelKey, c.level); });
        RunUntil(3.3);
        ASSERT_TRUE(GameData::FormalStart);
        ASSERT_NEAR(CameraX(), kTableViewX, 0.05f);
        const std::vector<int>& ladder = c.colour == 0   ? GameConstData::wheelLotteryConstDictionary
                                         : c.colour == 1 ? GameConstData::wheelDollarConstDictionary
                                                         : GameConstData::wheelPaypalConstDictionary;
        int* balance = c.colour == 0   ? &GameData::LotteryAmount
                       : c.colour == 1 ? &GameData::DollarAmount
                                       : &GameData::GCAmount;
        const int before = *balance;

        PlaceBigBall({0.0f, 0.6f, 5.9f});
        float leftmost = CameraX();
        const bool paid = RunUntilTrue(
            [&] {
                leftmost = std::min(leftmost, CameraX());
                return *balance != before;
            },
            8.0);
        ASSERT_TRUE(paid) << "no wheel prize; wheel launches owed " << GameData::WhellCreateBigBall.size();
        EXPECT_EQ(*balance - before, ladder[static_cast<size_t>(c.level)]);
        const int next = (c.level + 1) % 5;
        EXPECT_EQ(mEngine->Settings().GetInt(c.levelKey, -1), next);
        EXPECT_LE(leftmost, kWheelViewX + 0.1f) << "the camera never reached the wheel";

        RunFor(1.5); // past the lamp's blink and a full ladder's reset
        EXPECT_EQ(ShownCount(c.lampPrefix, 5), next) << "lamps of the levels reached";
        RunFor(2.0);
        EXPECT_NEAR(CameraX(), kTableViewX, 0.05f) << "the camera did not come back";
        EXPECT_TRUE(GameData::WhellHaveBigBall.empty());
        EXPECT_EQ(*balance - before, ladder[static_cast<size_t>(c.level)]) << "paid more than once";
    }
}

} // namespace
