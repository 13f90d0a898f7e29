#pragma once

#include "game/ui/ADPop.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

/// The extra-ball popup ("pop_smallBall", opened from "btn_sphere" or by a drop with no balls left): an
/// advert adds GameConstData::AddBall balls at once and starts the extra-ball count-down. Extra balls
/// are limited: "txt_remaining" shows how many are left, and with none left the advert button gives way
/// to the "nextTime" notice.
class PopSmallBall : public engine::ComponentOf<PopSmallBall, ADPop> {
public:
    /// The advert popup's creation step, sets "recover_ball_" and takes its three children.
    void Awake() override;
    /// Opens as every advert popup does, then shows the rewards left (or "nextTime" without the button).
    void PlayInAnim() override;
    /// Adds the balls (as after an advert).
    void BuySuccess() override;
    /// Closes the popup and at once adds the balls, starts the count-down and spends one reward.
    void PlayVideoReceivedReward() override;

    /// "txt_remaining": "REMAINING:" followed by the rewards left.
    engine::Handle<engine::Text> txt_remaining;
    /// "nextTime": the notice that no extra balls are left for now.
    engine::Handle<engine::SceneObject> nextTime;
    /// "adBtn": the whole advert button.
    engine::Handle<engine::SceneObject> adBtn;

private:
    /// Hides the drop hand, starts the count-down, adds the balls and spends one stored reward.
    void GrantBalls();
};
