#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::Internal {

/// The game's own full-screen advert player: the view made from the template "VideoCanvas" that plays a
/// cached self-served video with a countdown, a sound switch and a "download" call to action that opens
/// the advertised address. The countdown only reveals the close button; the close button is the one way
/// to finish a show. The template sets the parts below (paths from the view's root); the view is made
/// once and hidden between shows. Main thread only.
class AdVideoPlayer : public engine::ComponentOf<AdVideoPlayer> {
public:
    /// Name of the template among the prefabs, and of the view made from it.
    static constexpr const char* kTemplateName = "VideoCanvas";
    /// Size of the picture the video is rendered to, in pixels: the reference resolution of the canvas.
    static constexpr int kRtWidth = 720;
    static constexpr int kRtHeight = 1280;
    /// The countdown's start until a video shows, in seconds.
    static constexpr int kDefaultTotalTime = 30;
    /// Video clock past which the picture counts as showing, in seconds.
    static constexpr double kShowAfter = 0.1;

    /// The view made most recently (several engines in one process each make their own).
    static inline engine::Handle<AdVideoPlayer> mInstance;

    // ---- Parts set in the template ----------------------------------------------------------------------
    engine::ObjectRef<engine::VideoPlayer> vPlayer;
    /// Shows the video's picture; a tap on it works the call to action.
    engine::ObjectRef<engine::RawImage> mImg;
    /// The countdown group and its text.
    engine::ObjectRef<engine::SceneObject> mCoolGo;
    engine::ObjectRef<engine::Text> mCoolLabel;
    /// The close button, shown once the countdown has run out.
    engine::ObjectRef<engine::SceneObject> mCloseGo;
    /// The sound switch (a button) and its two looks.
    engine::ObjectRef<engine::SceneObject> mSoundGo;
    engine::ObjectRef<engine::SceneObject> mSoundOnGo;
    engine::ObjectRef<engine::SceneObject> mSoundOffGo;
    /// The call-to-action group: the icon and a button "Download".
    engine::ObjectRef<engine::SceneObject> mDownloadGo;
    engine::ObjectRef<engine::Image> mIcon;

    // ---- State ------------------------------------------------------------------------------------------
    bool mIsOver = false;
    bool mIsShowing = false;
    /// The call to action is shown (toggled by taps on the video while it shows).
    bool mDownloadSwith = false;
    /// Sound on.
    bool mSoundSwith = true;
    /// Seconds counted since the start of the show (physics steps).
    float mTimerCount = 0.0f;
    /// Whole seconds of the countdown: kDefaultTotalTime, then the video's length once it shows.
    int mTotalTime = kDefaultTotalTime;
    /// The last number written to the countdown.
    int mShowTime = 0;
    std::string mTargetUrl;
    /// Run when the player closes the view.
    std::function<void()> mOnVideoComplete;
    /// Run instead when the video cannot be played; the view is then hidden at once.
    std::function<void()> mOnVideoFailed;

    /// Points the video at the render target and the raw image, and wires the buttons.
    void Awake() override;
    /// Starts showing once the video's clock is past kShowAfter.
    void Update() override;
    /// Counts the countdown down on game time; at 0 the close button appears.
    void FixedUpdate() override;

    /// Shows the view and plays the local video pUrl with pIcon (may be null) in the call to action,
    /// pTargetUrl as its address and pCallback run on close. pOnFailed runs instead when the video cannot
    /// be played (the view hides itself then).
    void PlayWithUrl(const std::string& pUrl, std::shared_ptr<const engine::RgbaImage> pIcon,
                     const std::string& pTargetUrl, std::function<void()> pCallback,
                     std::function<void()> pOnFailed = {});

    /// Hides the view, clears the picture and runs the close callback.
    void CloseBtnClick();
    /// Opens the advertised address outside the game.
    void DownloadClick();
    /// Switches the sound on or off.
    void SoundClick();
    /// A tap on the video: after the end it opens the address and shows the call to action; while the
    /// video shows it toggles the call to action.
    void VideoClick();

private:
    void Reset();
    void StartShowing();
    void End();
    void SetDownloadShown(bool pShown);
    void OnVideoError(const std::string& pReason);
    void SetCountdown(int pSeconds);
};

} // namespace Corvane::Internal
