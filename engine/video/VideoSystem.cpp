#include "engine/video/VideoSystem.h"

#include "engine/core/Engine.h"
#include "engine/video/VideoPlayer.h"

#include <algorithm>

namespace engine {

VideoSystem::VideoSystem(Engine& engine) : mEngine(engine) {}

VideoSystem::~VideoSystem() {
    for (VideoPlayer* player : mPlayers) {
        player->mSystem = nullptr;
    }
}

void VideoSystem::SetOutputs(bool pictures, bool sound) {
    mPictures = pictures;
    mSound = sound;
}

void VideoSystem::OnFrameBegin() {
    // Headless videos move on by the frames' own durations, as the engine's sound does: a fixed step per
    // frame in a headless run, so the run is reproducible and a video lasts its length in game seconds.
    const double delta = mEngine.GetClock().UnscaledDeltaTime();
    // A player's call-backs may stop, start or deactivate players; those that left the list are skipped.
    const std::vector<VideoPlayer*> players = mPlayers;
    for (VideoPlayer* player : players) {
        if (std::find(mPlayers.begin(), mPlayers.end(), player) != mPlayers.end()) {
            player->Advance(delta);
        }
    }
}

void VideoSystem::Register(VideoPlayer& player) {
    if (std::find(mPlayers.begin(), mPlayers.end(), &player) == mPlayers.end()) {
        mPlayers.push_back(&player);
    }
    player.mSystem = this;
}

void VideoSystem::Unregister(VideoPlayer& player) {
    std::erase(mPlayers, &player);
    player.mSystem = nullptr;
}

} // namespace engine
