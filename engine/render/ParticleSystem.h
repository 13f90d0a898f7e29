#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <vector>

namespace engine {

/// A particle effect's timeline: it plays for `Duration` seconds of game time, over and over when
/// looping. A non-looping system stops by itself at the end of its duration; a looping one runs until
/// Stop (or, once looping is turned off, until the end of the running cycle). Every time a playing system
/// stops, by itself or through Stop, its stopped call-back runs once. Disabling the component or
/// deactivating its object cuts the effect off without the call-back; enabling it again plays it anew
/// when it plays on awake. The window's renderer draws the particles; headless only the timeline runs.
///
/// While playing it emits `Rate` particles a second (for the first `Duration` seconds when not looping),
/// each flying for `Lifetime` seconds at `Speed` from the object's position into a cone of `Spread`
/// degrees around the object's up axis, and fading out. The particles are worked out from the time since
/// Play, not stepped or drawn from the engine's random generator, so headless runs stay reproducible.
class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    /// At most this many particles of one system are alive at once (the newest ones).
    static constexpr int kMaxParticles = 1000;

    /// One live particle, in world space.
    struct Particle {
        Vector3 position;
        /// Width and height of its sprite in world units.
        float size = 0.0f;
        /// The start colour with its alpha faded by age.
        Color color;
        /// Seconds since it was emitted, in [0, lifetime).
        float age = 0.0f;
    };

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

    /// Particles emitted per second of game time, at least 0.
    float Rate() const { return mRate; }
    void SetRate(float perSecond);
    /// Seconds each particle lives, at least 0.
    float Lifetime() const { return mLifetime; }
    void SetLifetime(float seconds);
    /// World units per second a particle flies.
    float Speed() const { return mSpeed; }
    void SetSpeed(float unitsPerSecond) { mSpeed = unitsPerSecond; }
    /// Sprite size in world units, at least 0.
    float Size() const { return mSize; }
    void SetSize(float size);
    /// Half-angle in degrees of the cone the particles fly into, within [0, 180].
    float Spread() const { return mSpread; }
    void SetSpread(float degrees);
    const Color& StartColor() const { return mColor; }
    void SetStartColor(const Color& color) { mColor = color; }
    /// The particles alive now (none when not playing), oldest first.
    std::vector<Particle> LiveParticles() const;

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
    double mPlayStart = 0.0;  // game time of Play: particle i is emitted i / rate seconds after it
    float mRate = 10.0f;
    float mLifetime = 1.0f;
    float mSpeed = 1.0f;
    float mSize = 0.2f;
    float mSpread = 25.0f;
    Color mColor = Color::White();
    std::function<void()> mStopped;
};

} // namespace engine
