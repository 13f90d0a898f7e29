#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf<ParticleSystem>(other), mLoop(other.mLoop), mDuration(other.mDuration),
      mPlayOnAwake(other.mPlayOnAwake) {}

double ParticleSystem::Now() const {
    return GetEngine().GetClock().GameTime();
}

void ParticleSystem::Play() {
    if (mPlaying) {
        return;
    }
    mPlaying = true;
    mCycleStart = Now();
}

void ParticleSystem::Stop() {
    if (mPlaying) {
        Finish();
    }
}

void ParticleSystem::Finish() {
    mPlaying = false;
    // The call-back may play the effect again or hide its object; both are safe here.
    if (mStopped) {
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
        mCycleStart += std::floor(elapsed / mDuration) * mDuration;
    }
}

} // namespace engine
