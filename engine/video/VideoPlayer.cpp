/*
 * Keeps the wanted playback state in a few flags and the open file in an mpv session. Play, Pause
 * and Stop change the flags and pass them on to the session, while a failure to open waits as
 * text. Once a frame the video system calls Advance, which reports that failure or takes in mpv's
 * news, settles the clock, renders a due picture and then runs the end call-back. This needs the
 * player registered, which enabling does and disabling undoes.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/video/VideoSystem.h"
#include "engine/video/detail/MpvSession.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {

VideoPlayer::VideoPlayer() = default;

// The system pointer, session and playback flags keep their defaults, so the copy is not
// registered and shares no open file.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : ComponentOf<VideoPlayer>(other), mSource(other.mSource), mRenderWidth(other.mRenderWidth),
      mRenderHeight(other.mRenderHeight), mMuted(other.mMuted), mTarget(other.mTarget) {}

VideoPlayer::~VideoPlayer() {
    if (mSystem != nullptr) {
        mSystem->Unregister(*this);
    }
}

// ---- Settings ---------------------------------------------------------------------------------------

void VideoPlayer::SetSource(std::string path) {
    if (path == mSource) {
        return;
    }
    Stop();
    mSource = std::move(path);
}

void VideoPlayer::SetMuted(bool muted) {
    mMuted = muted;
    if (mSession != nullptr) {
        mSession->SetMuted(muted);
    }
}

void VideoPlayer::SetRenderSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("a video cannot render at " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels; it keeps " + std::to_string(mRenderWidth) + " x " +
                     std::to_string(mRenderHeight));
        return;
    }
    if (width == mRenderWidth && height == mRenderHeight) {
        return;
    }
    mRenderWidth = width;
    mRenderHeight = height;
    if (mSession != nullptr) {
        // A paused video brings no new picture by itself, so one is asked for; ShowFrame then
        // finds the size changed and makes a new buffer.
        mSession->RequestRedraw();
    }
}

void VideoPlayer::SetTargetImage(Handle<RawImage> image) {
    mTarget.Set(image.Get());
    if (RawImage* target = image.Get(); target != nullptr && mFrame != nullptr) {
        target->SetTextureData(mFrame);
    }
}

RawImage* VideoPlayer::TargetImage() const {
    return mTarget.Get(Object());
}

// ---- Playback ---------------------------------------------------------------------------------------

void VideoPlayer::Play() {
    if (mFailed) {
        mFailed = false;
        mPendingError.clear();
    }
    mPlayRequested = true;
    mPaused = false;
    if (mEnded) {
        mEnded = false;
        mClock = 0.0;
        // mpv holds at the end of the file and must seek back; without outputs, resetting mClock
        // is enough.
        if (mSession != nullptr && mRealTime) {
            mSession->Rewind();
        }
    }
    if (!IsActiveAndEnabled()) {
        return; // OnEnable opens it
    }
    if (mSession == nullptr) {
        Open();
    } else {
        SyncPause();
    }
}

void VideoPlayer::Pause() {
    mPaused = true;
    SyncPause();
}

void VideoPlayer::Stop() {
    Close();
    mPlayRequested = false;
    mPaused = false;
    mEnded = false;
    mFailed = false;
    mPendingError.clear();
    ClearPicture();
}

bool VideoPlayer::IsPlaying() const {
    return mPlayRequested && !mPaused && !mEnded && !mFailed;
}

double VideoPlayer::Time() const {
    if (!mPrepared) {
        return 0.0;
    }
    return mEnded ? mLength : std::clamp(mClock, 0.0, mLength);
}

void VideoPlayer::SyncPause() {
    // Headless, mpv stays paused for good: the clock is the player's own.
    if (mSession != nullptr && mRealTime) {
        mSession->SetPaused(!IsPlaying());
    }
}

// ---- The file ---------------------------------------------------------------------------------------

void VideoPlayer::Open() {
    Close();
    mFailed = false;
    mEnded = false;
    mPendingError.clear();
    if (mSource.empty()) {
        // The failure is only noted here and reported by the next Advance, so OnError never runs
        // inside Play or OnEnable.
        mFailed = true;
        mPendingError = "no file is set";
        return;
    }
    // An absolute path is a local file to mpv, never a protocol ("http://", "lavfi://") or standard input.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(mSource, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        mFailed = true;
        mPendingError = "no such file";
        return;
    }
    const VideoSystem& system = GetEngine().Service<VideoSystem>();
    // Fixed for as long as this file is open, even if the system's outputs change; the paused
    // setting below depends on it.
    mRealTime = system.RealTime();
    MpvSession::Settings settings;
    settings.pictures = system.Pictures();
    settings.sound = system.Sound();
    settings.paused = !mRealTime || !IsPlaying();
    settings.muted = mMuted;
    std::string error;
    mSession = MpvSession::Open(path.string(), settings, error);
    if (mSession == nullptr) {
        mFailed = true;
        mPendingError = error;
    }
}

// Leaves the play request and the picture alone: Open needs the request, and Stop and Fail clear
// the picture themselves.
void VideoPlayer::Close() {
    mSession.reset();
    mPrepared = false;
    mLength = 0.0;
    mClock = 0.0;
}

void VideoPlayer::Fail(const std::string& reason) {
    Close();
    ClearPicture();
    mFailed = true;
    Log::Warning("the video " + mSource + " cannot be played: " + reason);
    // Runs a copy, so the call-back may replace mOnError. The failed state is already set, so it
    // may also call Play to try again.
    if (std::function<void(const std::string&)> callback = mOnError) {
        callback(reason);
    }
}

void VideoPlayer::Advance(double frameDelta) {
    if (!mPendingError.empty()) {
        // Emptied before the report, because a call-back that calls Play may leave a new failure
        // here for the next frame.
        Fail(std::exchange(mPendingError, {}));
        return;
    }
    if (mSession == nullptr) {
        return;
    }
    const MpvSession::News news = mSession->Poll();
    if (!news.error.empty()) {
        Fail(news.error);
        return;
    }
    if (news.loaded) {
        if (!news.hasVideo) {
            Fail("the file has no video");
            return;
        }
        if (news.length <= 0.0) {
            Fail("the file tells no length");
            return;
        }
        // Set before the end is tested, so a file that loads and ends within one poll still counts
        // as ended.
        mLength = news.length;
        mPrepared = true;
    }
    if (news.soundFailed) {
        Log::Warning("no audio device opened for the video " + mSource + "; it plays without sound");
    }
    bool ended = false;
    if (mRealTime) {
        if (news.position) {
            mClock = *news.position;
        }
        ended = news.reachedEnd && mPrepared && !mEnded;
    } else {
        if (IsPlaying()) {
            // Time counts even while the file is still loading; the end below waits until the
            // length is known.
            mClock += frameDelta;
        }
        ended = IsPlaying() && mPrepared && Clock::IsReached(mClock, mLength);
    }
    if (mSession->PictureDue()) {
        ShowFrame();
    }
    // Comes last because the call-back may call Stop, which drops the session used above.
    if (ended) {
        mEnded = true;
        mClock = mLength;
        if (std::function<void()> callback = mOnEnded) {
            callback();
        }
    }
}

// ---- The picture ------------------------------------------------------------------------------------

void VideoPlayer::ShowFrame() {
    // Two buffers take turns; one that somebody still holds (a draw list, a caller of Frame()) is left to
    // them and a fresh one made, so a picture handed out never changes under its holder.
    if (mSpare == nullptr || mSpare.use_count() > 1 || mSpare->width != mRenderWidth ||
        mSpare->height != mRenderHeight) {
        mSpare = std::make_shared<RgbaImage>();
        mSpare->width = mRenderWidth;
        mSpare->height = mRenderHeight;
        // Render refuses a buffer of any other size: 720 x 1280 x 4 is 3,686,400 bytes. The cast
        // comes first so that the product is not computed in int.
        mSpare->pixels.resize(static_cast<size_t>(mRenderWidth) * mRenderHeight * 4);
    }
    if (!mSession->Render(*mSpare)) {
        return;
    }
    // Buffers are used again, so the pointer alone does not tell a new picture from an old one.
    ++mSpare->revision;
    std::swap(mShown, mSpare);
    // Lets go of the previous buffer, now mSpare, which can be written again once the target image
    // has let go too.
    mFrame = mShown;
    if (RawImage* target = TargetImage()) {
        target->SetTextureData(mFrame);
    }
}

void VideoPlayer::ClearPicture() {
    if (mFrame != nullptr) {
        RawImage* target = TargetImage();
        // An image that has since been given another texture keeps it.
        if (target != nullptr && target->TextureData() == mFrame) {
            target->SetTextureData(nullptr);
        }
    }
    mFrame.reset();
    mShown.reset();
    mSpare.reset();
}

// ---- Lifecycle --------------------------------------------------------------------------------------

void VideoPlayer::OnEnable() {
    GetEngine().Service<VideoSystem>().Register(*this);
    // Holds when Play was called while inactive; a Pause after that makes mpv open the file
    // paused.
    if (mPlayRequested && mSession == nullptr && !mFailed) {
        Open();
    }
}

void VideoPlayer::OnDisable() {
    // Forgets the play request too, so enabling again does not resume the video.
    Stop();
    if (mSystem != nullptr) {
        mSystem->Unregister(*this);
    }
}

void VideoPlayer::OnDestroy() {
    OnDisable();
}

} // namespace engine
