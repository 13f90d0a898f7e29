/*
 * Runs one advert show at a time as a small state machine driven by two flags, mIsOver and
 * mIsShowing. PlayWithUrl stores the callbacks and address, resets the state and starts the
 * player; Update then waits for the video clock to move before StartShowing reveals the picture
 * and countdown. FixedUpdate counts time independently of the video and calls End, which unlocks
 * the close button. A show finishes through CloseBtnClick or, before the countdown ends, through
 * OnVideoError, and each drops the other's callback. Awake must have wired the buttons and the
 * error handler first.
 */
#include "framework/sdk/AdVideoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "framework/core/TLogger.h"

#include <cmath>
#include <utility>

namespace Corvane::Internal {

namespace {

/// The name of the call-to-action's button inside its group.
constexpr const char* kDownloadButton = "Download";

// Accepts null so that a part missing from the template is skipped instead of stopping the show.
void Show(engine::SceneObject* pObject, bool pShown) {
    if (pObject != nullptr) {
        pObject->SetActive(pShown);
    }
}

} // namespace

void AdVideoPlayer::Awake() {
    mInstance = this;
    engine::SceneObject& root = Object();
    if (engine::VideoPlayer* player = vPlayer.Get(root)) {
        // The picture fills the render target keeping its proportions; the raw image shows the target.
        player->SetRenderSize(kRtWidth, kRtHeight);
        player->SetTargetImage(mImg.Get(root));
        // The callback holds a handle and not a raw pointer, so an error reported after the view
        // is gone finds null and does nothing.
        const engine::Handle<AdVideoPlayer> self(this);
        player->OnError([self](const std::string& pReason) {
            if (AdVideoPlayer* view = self.Get()) {
                view->OnVideoError(pReason);
            }
        });
    } else {
        TLogger::Error("AdVideoPlayer: the view has no video player; adverts cannot play");
    }

    const engine::Handle<AdVideoPlayer> self(this);
    // Looks for the Button on the target object itself, not on its children. The listener copies
    // the handle, because the local one ends with Awake while taps come later.
    const auto bind = [&self](engine::SceneObject* pTarget, const char* pPart,
                              void (AdVideoPlayer::*pAction)()) {
        engine::Button* button = pTarget != nullptr ? pTarget->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr) {
            TLogger::Warning(std::string("AdVideoPlayer: the view has no button ") + pPart +
                             "; its taps do nothing");
            return;
        }
        button->OnClick().AddListener([self, pAction] {
            if (AdVideoPlayer* view = self.Get()) {
                (view->*pAction)();
            }
        });
    };
    engine::SceneObject* download = mDownloadGo.Get(root);
    engine::RawImage* image = mImg.Get(root);
    bind(mCloseGo.Get(root), "mCloseGo", &AdVideoPlayer::CloseBtnClick);
    bind(mSoundGo.Get(root), "mSoundGo", &AdVideoPlayer::SoundClick);
    bind(download != nullptr ? download->FindChild(kDownloadButton) : nullptr, "mDownloadGo/Download",
         &AdVideoPlayer::DownloadClick);
    // Taps on the picture need a Button component on the same object as the raw image.
    bind(image != nullptr ? &image->Object() : nullptr, "mImg", &AdVideoPlayer::VideoClick);
}

void AdVideoPlayer::PlayWithUrl(const std::string& pUrl, std::shared_ptr<const engine::RgbaImage> pIcon,
                                const std::string& pTargetUrl, std::function<void()> pCallback,
                                std::function<void()> pOnFailed) {
    engine::SceneObject& root = Object();
    // Activation comes first because OnVideoError ignores a hidden view; without it the
    // missing-player path below would never run pOnFailed.
    root.SetActive(true);
    SetDownloadShown(false);
    mOnVideoComplete = std::move(pCallback);
    mOnVideoFailed = std::move(pOnFailed);
    if (engine::Image* icon = mIcon.Get(root)) {
        // The null test has to precede the move on the next line, which empties pIcon.
        Show(&icon->Object(), pIcon != nullptr); // no blank square for an icon that could not be read
        icon->SetPictureData(std::move(pIcon));
    }
    mTargetUrl = pTargetUrl;
    engine::VideoPlayer* player = vPlayer.Get(root);
    if (player == nullptr) {
        OnVideoError("the view has no video player");
        return;
    }
    player->SetSource(pUrl);
    Reset();
    player->Play();
}

void AdVideoPlayer::Reset() {
    engine::SceneObject& root = Object();
    mIsOver = false;
    mIsShowing = false;
    mTimerCount = 0.0f;
    // Each show starts audible, whatever the sound switch was left at in the previous one.
    mSoundSwith = true;
    Show(mSoundOnGo.Get(root), true);
    Show(mSoundOffGo.Get(root), false);
    if (engine::VideoPlayer* player = vPlayer.Get(root)) {
        player->SetMuted(false);
    }
    SetCountdown(mTotalTime);
    Show(mCloseGo.Get(root), false);
    Show(mCoolGo.Get(root), false);
    SetDownloadShown(false);
    if (engine::RawImage* image = mImg.Get(root)) {
        image->SetAlpha(0.0f); // no stale or black picture before the first frame
    }
}

void AdVideoPlayer::Update() {
    // Makes the reveal happen once per show, and not at all after the countdown has ended.
    if (mIsOver || mIsShowing) {
        return;
    }
    const engine::VideoPlayer* player = vPlayer.Get(Object());
    if (player != nullptr && player->Time() > kShowAfter) {
        StartShowing();
    }
}

void AdVideoPlayer::StartShowing() {
    engine::SceneObject& root = Object();
    Show(mCoolGo.Get(root), true);
    SetDownloadShown(true);
    if (engine::RawImage* image = mImg.Get(root)) {
        // Undoes the zero alpha set by Reset.
        image->SetColor(engine::Color::White());
    }
    mIsShowing = true;
    if (const engine::VideoPlayer* player = vPlayer.Get(root)) {
        // Rounds down to whole seconds, so a 15.7 second video counts from 15. Time already
        // counted is then subtracted: with 1.2 seconds on the timer the first number shown is 14.
        mTotalTime = static_cast<int>(std::floor(player->Length()));
    }
    // The countdown appears with this video's number, not the one it held before.
    SetCountdown(mTotalTime - static_cast<int>(std::floor(mTimerCount)));
}

void AdVideoPlayer::FixedUpdate() {
    if (mIsOver) {
        return;
    }
    mTimerCount += GetEngine().GetClock().DeltaTime();
    // The number drops as each full second completes: with a total of 15, a timer at 0.9 still
    // gives 15, at 1.0 gives 14, and at 15.0 gives 0, which ends the countdown.
    const int left = mTotalTime - static_cast<int>(std::floor(mTimerCount));
    if (left <= 0) {
        End();
        return;
    }
    // Rewrites the label only when the whole second changes, not on every physics step.
    if (left != mShowTime) {
        SetCountdown(left);
    }
}

// Leaves the player running and the completion callback unfired; both wait for CloseBtnClick.
void AdVideoPlayer::End() {
    engine::SceneObject& root = Object();
    mIsOver = true;
    mIsShowing = false;
    Show(mCloseGo.Get(root), true);
    Show(mCoolGo.Get(root), false);
    SetDownloadShown(true);
}

void AdVideoPlayer::SetCountdown(int pSeconds) {
    mShowTime = pSeconds;
    if (engine::Text* label = mCoolLabel.Get(Object())) {
        label->SetText(std::to_string(pSeconds));
    }
}

void AdVideoPlayer::SetDownloadShown(bool pShown) {
    // Kept in step with the group's visibility, since VideoClick toggles from this flag.
    mDownloadSwith = pShown;
    Show(mDownloadGo.Get(Object()), pShown);
}

void AdVideoPlayer::CloseBtnClick() {
    // The countdown reveals the button; until then a show cannot be left.
    if (!mIsOver) {
        return;
    }
    if (engine::VideoPlayer* player = vPlayer.Get(Object())) {
        player->Stop(); // the picture goes with it, so the next show starts clean
    }
    Object().SetActive(false);
    mOnVideoFailed = nullptr;
    // The callback is taken out of the member and run last, with the view already hidden, so it
    // may call PlayWithUrl itself without its new callbacks or visible view being undone here.
    if (std::function<void()> callback = std::exchange(mOnVideoComplete, nullptr)) {
        callback();
    }
}

void AdVideoPlayer::DownloadClick() {
    if (mTargetUrl.empty()) {
        return;
    }
    GetEngine().Service<engine::DeviceServices>().Get().OpenUrl(mTargetUrl);
}

void AdVideoPlayer::SoundClick() {
    engine::SceneObject& root = Object();
    mSoundSwith = !mSoundSwith;
    Show(mSoundOnGo.Get(root), mSoundSwith);
    Show(mSoundOffGo.Get(root), !mSoundSwith);
    if (engine::VideoPlayer* player = vPlayer.Get(root)) {
        player->SetMuted(!mSoundSwith);
    }
}

// Taps between Reset and StartShowing match neither branch and do nothing.
void AdVideoPlayer::VideoClick() {
    if (mIsOver) {
        DownloadClick();
        SetDownloadShown(true);
    } else if (mIsShowing) {
        SetDownloadShown(!mDownloadSwith);
    }
}

void AdVideoPlayer::OnVideoError(const std::string& pReason) {
    if (!Object().ActiveSelf()) {
        return; // no show under way
    }
    if (mIsOver) {
        // The advert has been watched; the player can still close it for the reward.
        TLogger::Warning("AdVideoPlayer: the video failed after its countdown: " + pReason);
        return;
    }
    TLogger::Error("AdVideoPlayer: the video cannot be played: " + pReason);
    if (engine::VideoPlayer* player = vPlayer.Get(Object())) {
        player->Stop();
    }
    Object().SetActive(false);
    // Dropped before the failure callback runs, so a failed show cannot also report completion,
    // and a new show started from that callback keeps its own.
    mOnVideoComplete = nullptr;
    if (std::function<void()> failed = std::exchange(mOnVideoFailed, nullptr)) {
        failed();
    }
}

} // namespace Corvane::Internal
