#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"

#include <vector>

namespace engine {

class Engine;
class VideoPlayer;

/// How videos play in this engine: engine.Service<VideoSystem>(). The app turns picture and sound output on
/// for a window run; headless runs play with neither (no decoding to pictures, no audio device), on the
/// frames' time rather than the wall clock, so that a run is reproducible and a fast run still spends a
/// video's length in game seconds. Once a frame, at its beginning, it moves every active player on: mpv's
/// news (opened, ended, failed), the headless clock and the newest picture. Main thread only.
class VideoSystem : public EngineService, public EngineModule {
public:
    explicit VideoSystem(Engine& engine);
    ~VideoSystem() override;
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    /// Whether players decode pictures (to their raw images) and play sound (through the default audio
    /// device). Applies to the files players open from now on; both off by default.
    void SetOutputs(bool pictures, bool sound);
    bool Pictures() const { return mPictures; }
    bool Sound() const { return mSound; }
    /// Whether a player's clock is mpv's playback position (any output on) rather than the frames' time.
    bool RealTime() const { return mPictures || mSound; }

    FramePhases Phases() const override { return {FramePhase::FrameBegin}; }
    void OnFrameBegin() override;

private:
    friend class VideoPlayer;

    void Register(VideoPlayer& player);
    void Unregister(VideoPlayer& player);

    Engine& mEngine;
    bool mPictures = false;
    bool mSound = false;
    std::vector<VideoPlayer*> mPlayers; // the active and enabled players, in the order they became so
};

} // namespace engine
