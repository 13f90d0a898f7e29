/*
 * Checks the burst of coins that flies from a source to a balance display. PlayAnim moves the
 * widget to the source if one is given, shows its coins and sends them out; frames then scatter
 * them, gather them on the target and hide each on arrival, while the target pulses. IsPlaying
 * guards the whole run: a second PlayAnim during it does nothing, and onOver fires once at its
 * end.
 */
#include "game/ui/UDiamondFlyAnim.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int kCoins = 6;

class UDiamondFlyAnimTest : public uitest::UiFixture {
protected:
    UDiamondFlyAnimTest() {
        // Widget, target and source stand at three different places, so a coin's position tells
        // which of them it was sent from or to.
        SceneObject* widget = MakeRect(mCanvas, "coins", {-200, -300}, {50, 50});
        for (int i = 0; i < kCoins; ++i) {
            mCoins.push_back(MakeImage(widget, "coin" + std::to_string(i), {0, 0}, {20, 20}));
        }
        mTarget = MakeRect(mCanvas, "balance", {250, 500}, {80, 40});
        mFrom = MakeRect(mCanvas, "button", {0, -100}, {80, 40});
        mAnim = widget->AddComponent<UDiamondFlyAnim>();
        mAnim->iRadius = 100.0f;
        mAnim->onOver = [this] { ++mOvers; };
        mEngine.RunFrame(kFrame);
    }

    int Visible() const {
        int count = 0;
        for (SceneObject* coin : mCoins) {
            count += coin->ActiveSelf() ? 1 : 0;
        }
        return count;
    }

    std::vector<SceneObject*> mCoins;
    SceneObject* mTarget = nullptr;
    SceneObject* mFrom = nullptr;
    UDiamondFlyAnim* mAnim = nullptr;
    int mOvers = 0;
};

} // namespace

TEST_F(UDiamondFlyAnimTest, CoinsScatterFromTheSourceThenLandOnTheTargetOnce) {
    EXPECT_EQ(mAnim->Count(), kCoins);
    EXPECT_EQ(Visible(), 0) << "coins wait hidden";

    mAnim->PlayAnim(&mFrom->GetTransform(), mTarget->GetTransform());
    EXPECT_TRUE(mAnim->IsPlaying());
    EXPECT_EQ(Visible(), kCoins);
    const Vector3 from = mFrom->GetTransform().Position();
    EXPECT_NEAR(mAnim->GetTransform().Position().x, from.x, 1e-3);
    EXPECT_NEAR(mAnim->GetTransform().Position().y, from.y, 1e-3);
    // If this call took effect, the coins would end on the button and the target checks further
    // down would fail.
    mAnim->PlayAnim(nullptr, mFrom->GetTransform()); // ignored while playing

    mEngine.RunFor(0.2);
    for (SceneObject* coin : mCoins) {
        const Vector3 p = coin->GetTransform().Position();
        // The limit applies to each axis, so coins may lie anywhere in a square reaching 100 units
        // to either side of the source.
        EXPECT_LE(std::fabs(p.x - from.x), 100.0f + 1e-3f) << "scattering inside the radius";
        EXPECT_LE(std::fabs(p.y - from.y), 100.0f + 1e-3f);
        const float s = coin->GetTransform().LocalScale().x;
        EXPECT_GE(s, 1.0f);
        EXPECT_LE(s, 1.5f);
    }

    bool pulsed = false;
    // The pulse is brief and over by the end, so it is looked for on every frame. The limit of 90
    // frames stops the loop if the play never finishes.
    for (int frame = 0; frame < 90 && mAnim->IsPlaying(); ++frame) {
        mEngine.RunFrame(kFrame);
        pulsed = pulsed || mTarget->GetTransform().LocalScale().x > 1.0f;
    }
    EXPECT_FALSE(mAnim->IsPlaying());
    EXPECT_EQ(mOvers, 1);
    EXPECT_EQ(Visible(), 0) << "each coin is hidden as it arrives";
    EXPECT_TRUE(pulsed) << "the target pulses as coins arrive";
    const Vector3 target = mTarget->GetTransform().Position();
    for (SceneObject* coin : mCoins) {
        EXPECT_NEAR(coin->GetTransform().Position().x, target.x, 1e-3);
        EXPECT_NEAR(coin->GetTransform().Position().y, target.y, 1e-3);
    }
    // Gives the pulse from the last coin time to settle back to normal size.
    mEngine.RunFrames(5);
    EXPECT_FLOAT_EQ(mTarget->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(UDiamondFlyAnimTest, ANewPlayStartsFromTheWidgetItselfAfterTheLastEnds) {
    mAnim->PlayAnim(&mFrom->GetTransform(), mTarget->GetTransform());
    // The first play has to be over, or the next PlayAnim would be ignored.
    mEngine.RunFor(1.5);
    ASSERT_FALSE(mAnim->IsPlaying());

    // With no source the coins start wherever the widget stands, so its position is noted before
    // the call.
    const Vector3 own = mAnim->GetTransform().Position();
    mAnim->PlayAnim(nullptr, mTarget->GetTransform());
    EXPECT_TRUE(mAnim->IsPlaying());
    EXPECT_EQ(Visible(), kCoins);
    for (SceneObject* coin : mCoins) {
        EXPECT_NEAR(coin->GetTransform().Position().x, own.x, 1e-3) << "coins start again at the centre";
        EXPECT_NEAR(coin->GetTransform().Position().y, own.y, 1e-3);
    }
    mEngine.RunFor(1.5);
    // One call for each finished play.
    EXPECT_EQ(mOvers, 2);
}

TEST_F(UDiamondFlyAnimTest, APlayEndsEvenWhenCoinsAreDestroyedInFlight) {
    mAnim->PlayAnim(nullptr, mTarget->GetTransform());
    mEngine.RunFor(0.1);
    for (SceneObject* coin : mCoins) {
        mEngine.Destroy(coin);
    }
    // From here mCoins points at destroyed objects, so the checks read only the animation, the
    // counter and the target.
    mEngine.RunFor(1.5);
    EXPECT_FALSE(mAnim->IsPlaying());
    EXPECT_EQ(mOvers, 1);
    EXPECT_FLOAT_EQ(mTarget->GetTransform().LocalScale().x, 1.0f) << "no pulse for coins that never arrived";
}
