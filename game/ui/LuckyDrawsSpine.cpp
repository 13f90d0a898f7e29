/*
 * Runs the lucky-draw figure as two animation states that replace each other on track 0: a "sweep"
 * replayed by a once-a-second count, and a looping "Tips". Start enters the sweep state; TipsPlay
 * leaves it, and SweepPlay brings it back. The speech bubble is independent of both, so showing or
 * hiding it leaves the running animation alone.
 */
#include "game/ui/LuckyDrawsSpine.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "game/table/Velmoor.h"
#include "game/ui/ActivityManager.h"
#include "game/ui/UiBinding.h"

namespace {

constexpr const char* kSweepRepeat = "SweepPlayTime";

} // namespace

void LuckyDrawsSpine::Awake() {
    engine::SceneObject& root = Object();
    if (!sgp) {
        sgp = root.GetComponent<engine::SkeletonAnimation>();
    }
    img_luckyDraw = root.FindChild("img_luckyDraw");
    engine::SceneObject* tips = root.FindChild("img_luckyDraw/text_luckyDrawTips");
    text_luckyDrawTips = tips != nullptr ? tips->GetComponent<engine::Text>() : nullptr;
    skeleton_luckyDraw_hand = root.FindChild("skeleton_luckyDraw_hand");
    UiBinding::OnChildClick(root, "btn_luckyDraw", UiBinding::Call(*this, &LuckyDrawsSpine::OnFigureClick));
    UiBinding::OnChildClick(root, "img_luckyDraw/text_luckyDrawTips/btn_bottom",
                            UiBinding::Call(*this, &LuckyDrawsSpine::OnFigureClick));
}

void LuckyDrawsSpine::Start() {
    engine::SetActive(img_luckyDraw, false);
    SweepPlay();
}

void LuckyDrawsSpine::OnFigureClick() {
    // The hand is hidden only if it is showing, and nothing here shows it again, so the first tap
    // ends the hint.
    if (skeleton_luckyDraw_hand && skeleton_luckyDraw_hand->ActiveSelf()) {
        skeleton_luckyDraw_hand->SetActive(false);
    }
    if (ActivityManager* activity = Velmoor::activityManager.Get()) {
        activity->ClickWebView();
    }
    Hide();
}

void LuckyDrawsSpine::SweepPlay() {
    if (sgp) {
        sgp->SetAnimation(0, "sweep", false);
    }
    // Dropping the old count first keeps a single tick alive; two of them would raise time twice a
    // second and replay too often.
    CancelRepeat(kSweepRepeat);
    time = 0;
    Repeat(kSweepRepeat, 0.0, 1.0, [this] { SweepPlayTime(); });
}

void LuckyDrawsSpine::SweepPlayTime() {
    ++time;
    // time runs 1, 2, 3, 4, 5, so the fifth tick replays the sweep, then the tenth, and so on.
    if (time % kSweepEvery == 0 && sgp) {
        sgp->ClearTracks();
        sgp->SetAnimation(0, "sweep", false);
    }
}

void LuckyDrawsSpine::TipsPlay() {
    // The count must stop before the loop starts, or its next multiple of 5 would clear "Tips" and
    // play "sweep" over it.
    CancelRepeat(kSweepRepeat);
    if (sgp) {
        sgp->SetAnimation(0, "Tips", true);
    }
}

void LuckyDrawsSpine::ShowTips(const std::string& tips) {
    engine::SetActive(img_luckyDraw, true);
    if (text_luckyDrawTips) {
        text_luckyDrawTips->SetText(tips);
    }
}

void LuckyDrawsSpine::Hide() {
    engine::SetActive(img_luckyDraw, false);
    if (text_luckyDrawTips) {
        text_luckyDrawTips->SetText("");
    }
}
