#pragma once

#include "engine/render/RgbaImage.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

struct mpv_handle;
struct mpv_render_context;

namespace engine {

/// One mpv core playing one local file: the library glue of VideoPlayer. mpv decodes, times and plays
/// sound on threads of its own; the only thing they touch here is the flag its render call-back raises
/// when a new picture is ready. Everything else, including destruction, is main-thread work.
class MpvSession {
public:
    struct Settings {
        bool pictures = false; // render pictures into memory (mpv's software renderer)
        bool sound = false;    // play sound through the default audio device
        bool paused = true;
        bool muted = false;
    };

    /// What happened since the previous Poll.
    struct News {
        bool loaded = false;            // the file opened: length and tracks below are known
        double length = 0.0;            // seconds; 0 when the file tells none
        bool hasVideo = false;          // the file has a video track
        std::optional<double> position; // the newest playback position, seconds
        bool reachedEnd = false;
        bool soundFailed = false; // sound was asked for, the file has some, but no audio device opened
        std::string error;        // non-empty: the file cannot be played, and why
    };

    /// Makes a core for these settings and starts opening `path` (absolute, a regular file); nullptr, with
    /// `error` set, when mpv cannot be set up.
    static std::unique_ptr<MpvSession> Open(const std::string& path, const Settings& settings,
                                            std::string& error);
    /// Frees the renderer, then stops mpv's threads (it waits for them, briefly).
    ~MpvSession();
    MpvSession(const MpvSession&) = delete;
    MpvSession& operator=(const MpvSession&) = delete;

    /// Takes in mpv's events without waiting.
    News Poll();
    void SetPaused(bool paused);
    void SetMuted(bool muted);
    /// Seeks back to the start.
    void Rewind();

    /// True once after mpv has a new picture for the renderer, or after RequestRedraw.
    bool PictureDue();
    /// Makes the next PictureDue true (the render size changed).
    void RequestRedraw() { mRedraw = true; }
    /// Renders the current picture into `image` at its size, scaled to fill it keeping proportions, with
    /// opaque alpha; false when mpv renders nothing.
    bool Render(RgbaImage& image);

private:
    MpvSession() = default;
    static void OnPictureReady(void* session);
    void CheckSound(News& news);

    std::string mPath;
    Settings mSettings;
    mpv_handle* mMpv = nullptr;
    mpv_render_context* mRender = nullptr;
    std::atomic<bool> mPictureReady{false}; // raised on mpv's render thread
    bool mRedraw = false;
    bool mLoaded = false;
    bool mHasAudio = false;
    bool mSoundChecked = false;
};

} // namespace engine
