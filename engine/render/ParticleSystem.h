#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace engine {

/// A particle effect's timeline: it plays for `Duration` seconds of game time, over and over when
/// looping. A non-looping system stops by itself at the end of its duration; a looping one runs until
/// Stop (or, once looping is turned off, until the end of the running cycle). Every time a playing system
/// stops, by itself or through Stop, its stopped call-back runs once. Disabling the component or
/// deactivating its object cuts the effect off without the call-back; enabling it again plays it anew
/// when it plays on awake. The window's renderer draws the particles; headless only the timeline runs.
class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    ParticleSystem() = default;
    /// A copy (Instantiate) starts stopped and without the original's call-back.
    ParticleSystem(const ParticleSystem& other);

    /// Starts the effect from its beginning; nothing when it is already playing.
    void Play();
    /// Stops a playing effect and runs the stopped call-back; nothing when it is not playing.
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    /// Seconds of game time into the running cycle (0 when stopped).
    double Time() const;

    bool Loop() const { return mLoop; }
    void SetLoop(bool loop);
    /// Seconds of one cycle, at least 0.
    float Duration() const { return mDuration; }
    void SetDuration(float seconds);
    /// Plays whenever the component becomes enabled.
    bool PlayOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { mPlayOnAwake = playOnAwake; }
    /// Runs each time the playing effect stops (replaces any earlier call-back; empty: none).
    void SetStoppedCallback(std::function<void()> callback) { mStopped = std::move(callback); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    double Now() const;
    void Finish();

    bool mLoop = true;
    float mDuration = 5.0f;
    bool mPlayOnAwake = true;
    bool mPlaying = false;
    double mCycleStart = 0.0; // game time at which the running cycle began
    std::function<void()> mStopped;
};

} // namespace engine
