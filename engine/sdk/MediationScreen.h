#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <functional>

namespace engine {

class Engine;
class RawImage;
class SceneObject;
class Text;
class VideoPlayer;

/// What the desktop stand-in of the mediation SDK puts on screen while one of its adverts shows, as an
/// outside SDK presents its own screen: the sample video "adverts/advert.mp4" over the whole screen, above
/// every canvas of the game, with a countdown and then a close button (at once for a closable advert).
/// Built in code on a persistent object "MediationAdvert" by its stand-in and hidden between adverts.
/// Main thread only.
class MediationScreen : public ComponentOf<MediationScreen> {
public:
    static constexpr const char* kObjectName = "MediationAdvert";
    /// Resource path of the video it plays.
    static constexpr const char* kVideo = "adverts/advert.mp4";
    /// Drawn above the game's canvases, its own advert player included.
    static constexpr int kSortingOrder = 30000;

    /// Builds the hidden screen in `engine`'s persistent scene.
    static MediationScreen& Create(Engine& engine);

    /// Shows the screen and plays the video. The close button appears once the game time `closeAt` is
    /// reached (counting down the whole seconds left until then), at once when it has passed; `onClose`
    /// runs when the player taps it.
    void Open(double closeAt, std::function<void()> onClose);
    /// Hides the screen and stops the video; the close call-back is not run.
    void Close();
    bool IsOpen() const;
    /// Whether the close button is showing.
    bool CloseShown() const;
    /// The number the countdown shows (0 once the close button shows).
    int SecondsLeft() const { return mSecondsLeft; }

    /// Moves the countdown on and shows the picture once the video has one.
    void Update() override;

private:
    void OnCloseClick();
    void SetSecondsLeft(int seconds);

    Handle<VideoPlayer> mVideo;
    Handle<RawImage> mPicture;
    Handle<SceneObject> mCountdown;
    Handle<Text> mCountdownText;
    Handle<SceneObject> mClose;
    double mCloseAt = 0.0;
    int mSecondsLeft = 0;
    std::function<void()> mOnClose;
};

} // namespace engine
