#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class AudioSource;
class Engine;

/// Advances and mixes the engine's enabled audio sources. Headless (no device open) it only moves the
/// playing sources on by each frame's unscaled duration at the start of the frame. OpenDevice() plugs it
/// into an SDL2 audio device: from then on the device's callback, on SDL's audio thread, mixes the
/// playing sources (volume, mute, loop, a clamped sum) and moves them on, so the sound keeps its pace
/// however long a frame takes and the main thread does no mixing. Clips are already in the device's
/// format (AudioClip::kRate, stereo); SDL converts for hardware that wants another. Sources register
/// themselves while enabled; everything they share with the callback is guarded by the mixer's lock,
/// which the callback holds only while it sums one block.
class AudioMixer : public EngineService, public EngineModule {
public:
    explicit AudioMixer(Engine& engine);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the default SDL audio output and starts mixing into it (true when it already is open). False,
    /// with one log line, when there is no usable audio device; the mixer then stays headless and the game
    /// plays on silently. The SDL driver follows SDL_AUDIODRIVER. Main thread only.
    bool OpenDevice();
    /// Stops the device (waiting for a running callback); the sources go on headless from where they
    /// are. Nothing when no device is open. Call it before SDL_Quit.
    void CloseDevice();
    /// Whether a device is open.
    bool DeviceOpen() const { return mDevice != 0; }

    /// Mixes the next `frames` frames of every playing source into `out` (interleaved 16-bit stereo at
    /// AudioClip::kRate, `frames` * AudioClip::kChannels samples) and moves the sources on by that much.
    /// The device callback runs this; it also serves offline rendering.
    void Render(int16_t* out, int frames);
    /// Frames rendered since the mixer was made.
    uint64_t RenderedFrames() const { return mRenderedFrames.load(); }
    /// Largest absolute sample of the last rendered block, 0 to 1.
    float LastPeak() const { return mLastPeak.load(); }
    /// Number of enabled sources.
    size_t SourceCount() const;

    FramePhases Phases() const override { return {FramePhase::FrameBegin}; }
    void OnFrameBegin() override;

private:
    friend class AudioSource;

    /// SDL's audio callback (Uint8 is unsigned char); runs on SDL's audio thread.
    static void DeviceCallback(void* self, unsigned char* stream, int length);
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    std::mutex& Mutex() { return mMutex; }

    Engine& mEngine;
    mutable std::mutex mMutex;
    std::vector<AudioSource*> mSources;
    std::vector<float> mMix;
    uint32_t mDevice = 0; // SDL_AudioDeviceID; main thread only
    std::atomic<uint64_t> mRenderedFrames{0};
    std::atomic<float> mLastPeak{0.0f};
};

} // namespace engine
