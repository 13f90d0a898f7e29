// What a player sees of wins in the shipped game scene: the credit's label and coins, and party time's
// ripple over the table.
#include "engine/core/SceneObject.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"
#include "game/table/PartyTimeManager.h"
#include "game/table/RewardManager.h"
#include "game/ui/RippleEffect.h"
#include "game/ui/UAddCoinAnim.h"
#include "game/ui/UDiamondFlyAnim.h"
#include "tests/game/table/TableSceneFixture.h"

#include <gtest/gtest.h>

namespace {

class WinEffectsSceneTest : public tablescene::TableSceneFixture {};

} // namespace

TEST_F(WinEffectsSceneTest, ASlotWinShowsItsAmountAndFliesCoinsToItsBalance) {
    OpenScene();
    RewardManager::Instance().AwardData({5, 5, 5});
    const auto* labels = mEngine->FindAny("addCoin_gc")->GetComponent<UAddCoinAnim>();
    // A new label may still wait in Loading() or already be in Running(), so the two sizes are
    // added: one win must make exactly one label, whichever list holds it.
    ASSERT_EQ(labels->Loading().size() + labels->Running().size(), 1u);
    const auto& label = labels->Running().empty() ? labels->Loading().front() : labels->Running().front();
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "+400");
    EXPECT_TRUE(mEngine->FindAny("coinFly_gc")->GetComponent<UDiamondFlyAnim>()->IsPlaying());
    // The win is paid to one balance only, so the coins of the money button must stay still.
    EXPECT_FALSE(mEngine->FindAny("coinFly_money")->GetComponent<UDiamondFlyAnim>()->IsPlaying());
}

TEST_F(WinEffectsSceneTest, TheWaterOverTheTableRipplesWhilePartyTimeRuns) {
    OpenScene([](engine::SettingsStore& store) { store.SetInt("firstTiggerPartyTime", 1); });
    RippleEffect* ripple = RippleEffect::OnCamera(*mEngine);
    ASSERT_NE(ripple, nullptr) << "the table's camera carries the ripple";
    const auto* effect = ripple->Object().GetComponent<engine::ScreenEffect>();
    ASSERT_NE(effect, nullptr);
    // The three quiet seconds give a baseline: without them, a ripple that had been running since
    // the scene opened would pass the checks below.
    RunFor(3.0);
    EXPECT_FALSE(ripple->IsRippling()) << "calm before party time";
    EXPECT_FALSE(effect->Visible());

    PartyTimeManager::Instance().TiggerPartyTime();
    EXPECT_TRUE(ripple->IsRippling()) << "the first droplet falls at once";
    RunFor(5.0);
    EXPECT_TRUE(ripple->IsRippling()) << "droplets keep falling";
    EXPECT_TRUE(effect->Visible());

    // Together with the 5 s above, this must outlast party time. The assertion stops the test if
    // it has not ended, since calm water could not be expected yet.
    RunFor(30.0);
    ASSERT_FALSE(GameData::PartyTimeTigger);
    // The extra seconds let the last ripple die away and would reveal a droplet that fell late.
    RunFor(3.0);
    EXPECT_FALSE(ripple->IsRippling()) << "calmed as party time ended, and no droplet falls after it";
    EXPECT_FALSE(effect->Visible());
}
