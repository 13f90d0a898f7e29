#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {
class SceneObject;
class SkeletonAnimation;
class Text;
} // namespace engine

/// The lucky-draw figure on "skeleton_luckyDraws" beside the activity button: it replays its "sweep"
/// animation every 5 s, loops "Tips" once a draw was won, and shows the activity's tips in a speech bubble.
/// A tap on the figure or the bubble's button opens the activity page like the activity button.
class LuckyDrawsSpine : public engine::ComponentOf<LuckyDrawsSpine> {
public:
    /// Seconds between replays of "sweep".
    static constexpr int kSweepEvery = 5;

    /// Takes its parts and binds its two buttons.
    void Awake() override;
    /// Hides the bubble and starts the sweeps.
    void Start() override;

    /// Plays "sweep" once and restarts the count to its replays.
    void SweepPlay();
    /// Stops the sweeps and loops "Tips".
    void TipsPlay();
    /// Shows the bubble with `tips`.
    void ShowTips(const std::string& tips);
    /// Hides the bubble and clears its text.
    void Hide();
    /// The once-a-second count: replays "sweep" on every multiple of kSweepEvery.
    void SweepPlayTime();

    /// Its skeletal animation (its own object's when the scene sets none).
    engine::Handle<engine::SkeletonAnimation> sgp;
    /// "img_luckyDraw", the speech bubble.
    engine::Handle<engine::SceneObject> img_luckyDraw;
    /// "img_luckyDraw/text_luckyDrawTips".
    engine::Handle<engine::Text> text_luckyDrawTips;
    /// Seconds counted since the last SweepPlay.
    int time = 0;
    /// "skeleton_luckyDraw_hand", a pointing hand.
    engine::Handle<engine::SceneObject> skeleton_luckyDraw_hand;

private:
    /// A tap on the figure or the bubble: hides the hand, opens the page, hides the bubble.
    void OnFigureClick();
};
