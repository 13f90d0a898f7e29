#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class AudioMixer;

/// Plays one clip at a time: play, stop, loop, volume and mute. The engine's AudioMixer advances every
/// playing source: headless by the frames' real (unscaled) durations, as a sound card plays on when the
/// time scale is 0; with an open device by the samples the device has taken. So a source reads as
/// playing for its clip's length, or until stopped when looping, with or without a sound card.
/// Disabling the source or deactivating its object stops it; a copy (Instantiate) starts stopped.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    /// Gives the source a clip (nullptr: none). A different clip stops the running sound.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// Gives the source the engine's clip of this resource path ("AudioAssets/drop"). Before the source
    /// has woken (scene data) the path is kept and loaded then. False (and a log line) when the clip
    /// cannot be loaded; the source then has no clip.
    bool SetClip(std::string_view resourcePath);
    const std::shared_ptr<const AudioClip>& Clip() const { return mClip; }

    /// Starts the clip from its beginning (again, if it is playing). Logs and does nothing without a clip
    /// or while the source is disabled.
    void Play();
    /// Stops the sound and rewinds it; nothing when it is not playing.
    void Stop();
    bool IsPlaying() const;
    /// Seconds into the clip of the running sound (0 when stopped).
    double PlaybackTime() const;

    bool Loop() const { return mLoop; }
    void SetLoop(bool loop);
    /// Gain from 0 to 1 (values outside are clamped).
    float Volume() const { return mVolume; }
    void SetVolume(float volume);
    /// A muted source keeps playing silently.
    bool Mute() const { return mMute; }
    void SetMute(bool mute);
    /// Starts the clip whenever the source becomes enabled.
    bool PlayOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { mPlayOnAwake = playOnAwake; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;

    std::unique_lock<std::mutex> LockMixer() const;

    std::shared_ptr<const AudioClip> mClip;
    std::string mPendingClip;
    bool mLoop = false;
    float mVolume = 1.0f;
    bool mMute = false;
    bool mPlayOnAwake = false;
    bool mAwake = false;

    // Shared with the mixer's audio thread: written under the mixer's lock once registered.
    AudioMixer* mMixer = nullptr;
    bool mPlaying = false;
    double mPosition = 0.0; // frames into the clip, fractional from headless time
};

} // namespace engine
