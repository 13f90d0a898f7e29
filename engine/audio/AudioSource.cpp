/*
 * Holds the main-thread side of a sound: setters and playback calls change state that the mixer
 * reads and advances while the source is registered. OnEnable registers the source and OnDisable
 * withdraws it, so Play works only between the two. Changes to clip, playback, loop, volume and
 * mute take the mixer's lock.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace engine {

// Registration, playback and the awake flag keep their defaults, so a copy must wake and register
// for itself.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), mClip(other.mClip), mPendingClip(other.mPendingClip),
      mLoop(other.mLoop), mVolume(other.mVolume), mMute(other.mMute), mPlayOnAwake(other.mPlayOnAwake) {}

// Without a mixer the returned lock is empty and owns nothing, so callers need no separate path.
std::unique_lock<std::mutex> AudioSource::LockMixer() const {
    return mMixer != nullptr ? std::unique_lock<std::mutex>(mMixer->Mutex()) : std::unique_lock<std::mutex>();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    auto lock = LockMixer();
    // Compared by pointer: setting the same clip again leaves the sound running.
    if (clip != mClip) {
        mPlaying = false;
        mPosition = 0.0;
    }
    mClip = std::move(clip);
}

bool AudioSource::SetClip(std::string_view resourcePath) {
    if (!mAwake) {
        mPendingClip = resourcePath;
        return true;
    }
    // Loading comes before the lock is taken, so file reading never holds up the audio callback.
    std::shared_ptr<const AudioClip> clip = GetEngine().Service<AudioClips>().Load(resourcePath);
    SetClip(clip);
    return clip != nullptr;
}

void AudioSource::Play() {
    // Only a registered source is sure to sit on an object, so the disabled case names the clip instead.
    if (mMixer == nullptr) {
        Log::Warning("a disabled audio source cannot play " +
                     (mClip ? "\"" + mClip->Name() + "\"" : "its clip"));
        return;
    }
    if (!mClip) {
        Log::Warning("audio source on \"" + Object().Name() + "\" has no clip to play");
        return;
    }
    auto lock = LockMixer();
    mPlaying = true;
    mPosition = 0.0;
}

void AudioSource::Stop() {
    auto lock = LockMixer();
    mPlaying = false;
    mPosition = 0.0;
}

bool AudioSource::IsPlaying() const {
    auto lock = LockMixer();
    return mPlaying;
}

double AudioSource::PlaybackTime() const {
    auto lock = LockMixer();
    return mPlaying && mClip ? mPosition / AudioClip::kRate : 0.0;
}

void AudioSource::SetLoop(bool loop) {
    auto lock = LockMixer();
    mLoop = loop;
}

void AudioSource::SetVolume(float volume) {
    auto lock = LockMixer();
    mVolume = Mathf::Clamp01(volume);
}

void AudioSource::SetMute(bool mute) {
    auto lock = LockMixer();
    mMute = mute;
}

void AudioSource::Awake() {
    // Must be set before SetClip, which would otherwise just store the path again.
    mAwake = true;
    if (!mPendingClip.empty()) {
        std::string path = std::move(mPendingClip);
        mPendingClip.clear();
        SetClip(std::string_view(path));
    }
}

void AudioSource::OnEnable() {
    // Registering comes first because Play refuses while mMixer is null.
    GetEngine().Service<AudioMixer>().Register(*this);
    if (mPlayOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    if (mMixer != nullptr) {
        // Stop releases the lock before Unregister takes it; the mutex is not recursive.
        Stop();
        mMixer->Unregister(*this);
    }
}

} // namespace engine
