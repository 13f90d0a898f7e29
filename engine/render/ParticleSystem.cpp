/*
 * Runs a particle effect's timeline and computes its particles on demand from the game clock. Play
 * records the start time, Update wraps or ends the cycle, and LiveParticles derives every particle
 * from its index and the time since Play, keeping no particle state between calls. Two start times
 * are held: mCycleStart moves on with each cycle, while mPlayStart stays put so that particle
 * indices run on across cycles.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

/// A fixed pseudo-random value in [0, 1) for a particle's index and one of its properties.
float Scatter(int64_t index, uint32_t salt) {
    // The same index and salt give the same value on every call, which keeps a particle on its
    // course from frame to frame.
    uint64_t h = static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 29;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and 1 is
    // never reached.
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

} // namespace

// The playing flag, start times and call-back are left at their defaults on purpose; a new setting
// must be added to this list to survive a copy.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf<ParticleSystem>(other), mLoop(other.mLoop), mDuration(other.mDuration),
      mPlayOnAwake(other.mPlayOnAwake), mRate(other.mRate), mLifetime(other.mLifetime), mSpeed(other.mSpeed),
      mSize(other.mSize), mSpread(other.mSpread), mColor(other.mColor) {}

double ParticleSystem::Now() const {
    return GetEngine().GetClock().GameTime();
}

void ParticleSystem::Play() {
    if (mPlaying) {
        return;
    }
    mPlaying = true;
    mCycleStart = Now();
    mPlayStart = mCycleStart;
}

void ParticleSystem::Stop() {
    if (mPlaying) {
        Finish();
    }
}

void ParticleSystem::Finish() {
    // Cleared before the call-back, since Play does nothing while the flag is set.
    mPlaying = false;
    // The call-back may play the effect again or hide its object; both are safe here.
    if (mStopped) {
        // The call runs on a copy because the call-back may replace mStopped, which would destroy
        // the function while it executes.
        std::function<void()> stopped = mStopped;
        stopped();
    }
}

double ParticleSystem::Time() const {
    return mPlaying ? Now() - mCycleStart : 0.0;
}

void ParticleSystem::SetLoop(bool loop) {
    if (mPlaying && mLoop && !loop && mDuration > 0.0f) {
        // Finish the running cycle rather than stop at once because earlier cycles have passed.
        const double elapsed = Now() - mCycleStart;
        mCycleStart += std::floor(elapsed / mDuration) * mDuration;
    }
    mLoop = loop;
}

void ParticleSystem::SetDuration(float seconds) {
    mDuration = std::max(seconds, 0.0f);
}

void ParticleSystem::OnEnable() {
    GetEngine().Service<RenderWorld>().Join(*this);
    if (mPlayOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    if (RenderWorld* world = GetEngine().FindService<RenderWorld>()) {
        world->Leave(*this);
    }
    // The flag is cleared directly instead of through Finish, which would run the call-back.
    mPlaying = false;
}

void ParticleSystem::Update() {
    if (!mPlaying) {
        return;
    }
    const double elapsed = Now() - mCycleStart;
    if (elapsed < mDuration) {
        return;
    }
    if (!mLoop) {
        Finish();
    } else if (mDuration > 0.0f) {
        // Moves on by whole cycles and keeps the remainder: with a duration of 5 and 12 seconds
        // elapsed, the start advances by 10 and the new cycle is 2 seconds in. A looping system of
        // duration 0 skips this division and just plays on.
        mCycleStart += std::floor(elapsed / mDuration) * mDuration;
    }
}

void ParticleSystem::SetRate(float perSecond) {
    mRate = std::max(perSecond, 0.0f);
}

void ParticleSystem::SetLifetime(float seconds) {
    mLifetime = std::max(seconds, 0.0f);
}

void ParticleSystem::SetSize(float size) {
    mSize = std::max(size, 0.0f);
}

void ParticleSystem::SetSpread(float degrees) {
    mSpread = Mathf::Clamp(degrees, 0.0f, 180.0f);
}

std::vector<ParticleSystem::Particle> ParticleSystem::LiveParticles() const {
    std::vector<Particle> particles;
    if (!mPlaying || mRate <= 0.0f || mLifetime <= 0.0f) {
        return particles;
    }
    const double elapsed = Now() - mPlayStart;
    // Particle i leaves at i / rate; the live ones left within the last lifetime, and a system that does
    // not loop emits during its first cycle only.
    double emitting = elapsed;
    if (!mLoop) {
        // The tiny step back leaves out the particle due exactly at the end: at rate 10 and
        // duration 5 the last index is 49, not 50.
        emitting = std::min(emitting, static_cast<double>(mDuration) - 1e-9);
    }
    const int64_t last = static_cast<int64_t>(std::floor(emitting * mRate));
    // At rate 10, lifetime 1 and 2.55 seconds elapsed, last is 25 and first is floor(15.5) + 1 =
    // 16, which gives ten particles aged 0.95 down to 0.05.
    int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::floor((elapsed - mLifetime) * mRate)) + 1);
    // Over the limit, the oldest particles are dropped.
    first = std::max(first, last - kMaxParticles + 1);
    if (last < first) {
        return particles;
    }
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const float cosSpread = std::cos(mSpread * Mathf::kDeg2Rad);
    particles.reserve(static_cast<size_t>(last - first + 1));
    for (int64_t i = first; i <= last; ++i) {
        const float age = static_cast<float>(elapsed - static_cast<double>(i) / mRate);
        // Rounding in the index bounds can let in a particle just outside its life, so the age
        // itself decides.
        if (age < 0.0f || age >= mLifetime) {
            continue;
        }
        // Uniform over the cone's cap of the unit sphere around local up.
        const float cosTheta = 1.0f - Scatter(i, 1) * (1.0f - cosSpread);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 2.0f * Mathf::kPi * Scatter(i, 2);
        const Vector3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        Particle p;
        p.position = origin + rotation * local * (mSpeed * age);
        p.size = mSize;
        p.color = mColor;
        // Alpha falls linearly: a quarter of the way through its life a particle keeps 0.75 of the
        // start alpha.
        p.color.a *= 1.0f - age / mLifetime;
        p.age = age;
        particles.push_back(p);
    }
    return particles;
}

} // namespace engine
