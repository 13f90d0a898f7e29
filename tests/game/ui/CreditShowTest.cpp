// Every credit of a balance shows: a "+amount" label at its button and coins flying into it.
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/state/Emun.h"
#include "game/ui/UAddCoinAnim.h"
#include "game/ui/UDiamondFlyAnim.h"
#include "tests/game/ui/GameScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both lists keep the same order of balances, because the widget index of a case is used for
// either.
constexpr const char* kLabels[] = {"addCoin_gc", "addCoin_money", "addCoin_lottery"};
constexpr const char* kBursts[] = {"coinFly_gc", "coinFly_money", "coinFly_lottery"};

class CreditShowTest : public uitest::GameScreenFixture {
protected:
    /// The texts of the labels a widget shows or is about to show.
    std::vector<std::string> Labels(const char* widget) {
        // Running labels are listed before waiting ones, which keeps the order of the credits as
        // older labels start first. An entry whose object no longer exists is reported as
        // "<gone>", so that it fails a comparison instead of being dereferenced.
        std::vector<std::string> texts;
        const auto* anim = Find(widget).GetComponent<UAddCoinAnim>();
        for (const auto* list : {&anim->Running(), &anim->Loading()}) {
            for (const auto& label : *list) {
                texts.push_back(label ? label->GetComponent<engine::Text>()->GetText() : "<gone>");
            }
        }
        return texts;
    }
    UDiamondFlyAnim& Burst(const char* widget) { return *Find(widget).GetComponent<UDiamondFlyAnim>(); }
};

} // namespace

TEST_F(CreditShowTest, EachBalanceShowsItsAmountAndItsCoinsFlyIntoItsButton) {
    Begin();
    struct Case {
        Emun::AwardType type;
        int amount;
        const char* shown;
        size_t widget;
        const char* button;
    };
    // Dollars are counted in cents, so 150 shows as +1.50, while the other two balances show whole
    // numbers.
    const Case cases[] = {
        {Emun::AwardType::GC, 400, "+400", 0, "btn_gc"},
        {Emun::AwardType::DOLLAR, 150, "+1.50", 1, "btn_money"},
        {Emun::AwardType::INTEGRAL, 800, "+800", 2, "btn_lottery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The sum of all three balances must grow by exactly the amount, which would expose a
        // credit that was booked twice or lost because of the show.
        const int total = GameData::GCAmount + GameData::DollarAmount + GameData::LotteryAmount;
        mManager->CheckSlotsAwardState(c.type, c.amount);
        EXPECT_EQ(GameData::GCAmount + GameData::DollarAmount + GameData::LotteryAmount, total + c.amount)
            << "the credit itself is unchanged";
        // All three widgets are checked, so a label or burst at the wrong button is noticed too.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Labels(kLabels[i]),
                      i == c.widget ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
            EXPECT_EQ(Burst(kBursts[i]).IsPlaying(), i == c.widget) << kBursts[i];
        }
        UDiamondFlyAnim& burst = Burst(kBursts[c.widget]);
        // The check of the first coin below needs at least one child.
        ASSERT_GT(burst.Count(), 0);
        // By now the label must have moved from Loading() to Running(), since front() needs an
        // entry there.
        RunSeconds(0.3);
        engine::SceneObject* label =
            Find(kLabels[c.widget]).GetComponent<UAddCoinAnim>()->Running().front().Get();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->ActiveInHierarchy()) << "the label rises";
        EXPECT_TRUE(burst.Object().Child(0)->ActiveSelf()) << "the coins are out";

        RunSeconds(2.0);
        EXPECT_FALSE(burst.IsPlaying());
        // Hidden coins keep the position where they stopped, so their distance from the button can
        // still be measured once the burst is over.
        const engine::Vector3 target = Find(c.button).GetTransform().Position();
        for (const auto& coin : burst.Object().Children()) {
            EXPECT_FALSE(coin->ActiveSelf()) << "a coin hides as it arrives";
            EXPECT_LT((coin->GetTransform().Position() - target).Length(), 1.0f)
                << "it arrived at " << c.button;
        }
        EXPECT_EQ(Labels(kLabels[c.widget]), std::vector<std::string>{}) << "the label has faded out";
    }
}

TEST_F(CreditShowTest, WhatIsNotABalanceCreditShowsNothing) {
    Begin();
    // Three ways to have nothing to show: an award that is not one of the three balances, an
    // amount of zero, and a negative amount passed straight to ShowCredit().
    mManager->CheckSlotsAwardState(Emun::AwardType::SMALLBALL, 5);
    mManager->CheckSlotsAwardState(Emun::AwardType::GC, 0);
    mManager->ShowCredit(Emun::AwardType::DOLLAR, -300);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Labels(kLabels[i]), std::vector<std::string>{});
        EXPECT_FALSE(Burst(kBursts[i]).IsPlaying());
    }
}

TEST_F(CreditShowTest, CreditsInQuickSuccessionEachGetALabelOneBurstAtATime) {
    Begin();
    // No time passes between the three credits, so all of them have to be held at once, in the
    // order they came.
    for (int i = 1; i <= 3; ++i) {
        mManager->CheckSlotsAwardState(Emun::AwardType::GC, i * 100);
    }
    EXPECT_EQ(Labels("addCoin_gc"), (std::vector<std::string>{"+100", "+200", "+300"}));
    // With 11 frames between starts, the third label begins about 22 frames after the first, and
    // half a second is too short for the first to have faded.
    RunSeconds(0.5);
    EXPECT_EQ(Labels("addCoin_gc").size(), 3u) << "labels start 11 frames apart and are all still up";
    // After 3 s in total even the last label is gone, and no burst may still be playing for the
    // later credits.
    RunSeconds(2.5);
    EXPECT_EQ(Labels("addCoin_gc"), std::vector<std::string>{});
    EXPECT_FALSE(Burst("coinFly_gc").IsPlaying());
}
