#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/RawImage.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class MpvSession;
class VideoSystem;

/// Plays one local video file (component "VideoPlayer") through libmpv. Frames go to the target raw image,
/// scaled to fill the render size keeping proportions, cropping what overflows. The file is opened by Play
/// and closed by Stop, by disabling the player or deactivating its object, and by its destruction; mpv's
/// threads never touch engine objects, its news is taken in by the VideoSystem at the start of each frame.
/// A copy (Instantiate) has the original's settings, starts stopped and has no call-backs. Main thread only.
class VideoPlayer : public ComponentOf<VideoPlayer> {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    VideoPlayer();
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    /// The local file to play; a different one stops the running video.
    void SetSource(std::string path);
    const std::string& Source() const { return mSource; }

    /// Starts the video, opening its file if needed; resumes it when paused and starts it over when it has
    /// ended. While the player is inactive it starts once it becomes active.
    void Play();
    /// Holds the video at its position.
    void Pause();
    /// Closes the file: the clock goes back to 0 and the picture is cleared (also on the target image).
    void Stop();
    /// Started, not paused, not at its end (nor failed).
    bool IsPlaying() const;
    /// The file is open and its length known.
    bool IsPrepared() const { return mPrepared; }
    bool IsEnded() const { return mEnded; }
    /// The video's clock in seconds: mpv's position when the file opened with outputs on; without them
    /// the frames' time played since Play (the engine clock's unscaled frame durations, so the time scale
    /// does not slow it, as it does not slow sound). 0 until prepared, the length once ended.
    double Time() const;
    /// Seconds; 0 until prepared.
    double Length() const { return mLength; }

    void SetMuted(bool muted);
    bool Muted() const { return mMuted; }

    /// Size in pixels of the picture it renders (the render target), 720 x 1280 by default; sizes below
    /// 1 are refused with a log line.
    void SetRenderSize(int width, int height);
    int RenderWidth() const { return mRenderWidth; }
    int RenderHeight() const { return mRenderHeight; }
    /// The raw image that shows the picture (its TextureData is replaced by each new frame); may be null.
    void SetTargetImage(Handle<RawImage> image);
    /// The target image, or nullptr.
    RawImage* TargetImage() const;

    /// Called once, in a frame, when the video reached its end.
    void OnEnded(std::function<void()> callback) { mOnEnded = std::move(callback); }
    /// Called once when a file failed to open or decode, with the reason.
    void OnError(std::function<void(const std::string&)> callback) { mOnError = std::move(callback); }

    /// The last picture (nullptr before the first, or without picture output). Frames are kept in a few
    /// buffers that are rewritten only once nobody else holds them, so a picture held here never changes.
    const std::shared_ptr<const RgbaImage>& Frame() const { return mFrame; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class VideoSystem;
    friend class VideoFieldReader;

    void Open();
    void Close();
    /// Takes in mpv's news and moves the clock on by `frameDelta` seconds (headless); renders the newest
    /// picture when one is due. Runs the call-backs last.
    void Advance(double frameDelta);
    /// Closes the file and reports the failure (log line, OnError).
    void Fail(const std::string& reason);
    void ShowFrame();
    void ClearPicture();
    /// Pauses mpv unless the video should be running.
    void SyncPause();

    std::string mSource;
    int mRenderWidth = kDefaultWidth;
    int mRenderHeight = kDefaultHeight;
    bool mMuted = false;
    ObjectRef<RawImage> mTarget;
    std::function<void()> mOnEnded;
    std::function<void(const std::string&)> mOnError;

    VideoSystem* mSystem = nullptr;       // while registered (active and enabled)
    std::unique_ptr<MpvSession> mSession; // the open file; null when closed
    bool mRealTime = false;               // the clock is mpv's position (outputs on when the file opened)
    bool mPlayRequested = false;          // Play was asked and Stop not since
    bool mPaused = false;
    bool mPrepared = false;
    bool mEnded = false;
    bool mFailed = false;
    std::string mPendingError; // a failure found outside a frame, reported in the next one
    double mLength = 0.0;
    double mClock = 0.0; // seconds: frame time played (headless) or mpv's position
    std::shared_ptr<const RgbaImage> mFrame;
    std::shared_ptr<RgbaImage> mShown; // the buffer of mFrame, written by this player only
    std::shared_ptr<RgbaImage> mSpare; // the one written next, if nobody else still holds it
};

} // namespace engine
