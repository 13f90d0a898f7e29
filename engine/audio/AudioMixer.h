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
/// playing sources (volume, mute, loop, a clamped sum, resampled to the device's rate) and moves them on.
/// Sources register themselves while enabled; everything they share with the callback is guarded by the
/// mixer's lock.
class AudioMixer : public EngineService, public EngineModule {
public:
    /// Device output: 16-bit stereo at this rate unless the device insists on another rate.
    static constexpr int kDeviceRate = 44100;
    static constexpr int kDeviceChannels = 2;

    explicit AudioMixer(Engine& engine);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the default SDL audio output and starts mixing into it. False, with a log line, when there is
    /// no usable audio device; the mixer then stays headless. The SDL driver follows SDL_AUDIODRIVER.
    bool OpenDevice();
    /// Stops the device; the sources go on headless from where they are.
    void CloseDevice();
    bool DeviceOpen() const { return mDevice != 0; }
    /// The open device's frames per second (0 when closed).
    int DeviceRate() const { return mDevice != 0 ? mDeviceRate : 0; }

    /// Mixes the next `frames` frames of every playing source into `out` (interleaved 16-bit, `channels`
    /// per frame at `rate` frames per second) and moves the sources on by that much. The device callback
    /// runs this; it also serves offline rendering.
    void Render(int16_t* out, int frames, int channels, int rate);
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
    uint32_t mDevice = 0; // SDL_AudioDeviceID
    int mDeviceRate = 0;
    int mDeviceChannels = 0;
    std::atomic<uint64_t> mRenderedFrames{0};
    std::atomic<float> mLastPeak{0.0f};
};

} // namespace engine
