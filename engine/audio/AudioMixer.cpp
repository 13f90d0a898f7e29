#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;
/// Frames per device callback: about 23 ms, short enough to start a sound promptly, long enough not to
/// starve when the machine is busy.
constexpr Uint16 kDeviceBlock = 1024;

/// Moves a playing sound on by `frames` clip frames: wraps when looping, else stops at the end.
void Advance(bool loop, double frames, double length, bool& playing, double& position) {
    position += frames;
    if (position < length) {
        return;
    }
    if (loop && length > 0.0) {
        position = std::fmod(position, length);
    } else {
        playing = false;
        position = 0.0;
    }
}

} // namespace

AudioMixer::AudioMixer(Engine& engine) : mEngine(engine) {}

AudioMixer::~AudioMixer() {
    CloseDevice();
    // Sources are destroyed before services; one still registered here would dangle.
    assert(mSources.empty());
}

bool AudioMixer::OpenDevice() {
    if (mDevice != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio unavailable, playing silently: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioClip::kChannels;
    want.samples = kDeviceBlock;
    want.callback = &AudioMixer::DeviceCallback;
    want.userdata = this;
    // No changes allowed: SDL converts for hardware that wants another format, so the callback always
    // fills exactly the clips' format.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        Log::Warning(std::string("no audio device, playing silently: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        // Sized here so the callback never allocates.
        std::lock_guard lock(mMutex);
        mMix.assign(static_cast<size_t>(kDeviceBlock) * AudioClip::kChannels, 0.0f);
    }
    mDevice = device;
    Log::Info("audio device open: " + std::string(SDL_GetCurrentAudioDriver()) + ", " +
              std::to_string(AudioClip::kRate) + " Hz stereo");
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioMixer::CloseDevice() {
    if (mDevice == 0) {
        return;
    }
    // Waits for a running callback; afterwards the sources are the main thread's alone again.
    SDL_CloseAudioDevice(mDevice);
    mDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::DeviceCallback(void* self, unsigned char* stream, int length) {
    static_cast<AudioMixer*>(self)->Render(reinterpret_cast<int16_t*>(stream),
                                           length / static_cast<int>(AudioClip::kChannels * sizeof(int16_t)));
}

void AudioMixer::Render(int16_t* out, int frames) {
    if (frames <= 0) {
        return;
    }
    constexpr size_t kChannels = AudioClip::kChannels;
    const size_t count = static_cast<size_t>(frames) * kChannels;
    {
        std::lock_guard lock(mMutex);
        mMix.assign(count, 0.0f);
        for (AudioSource* source : mSources) {
            if (!source->mPlaying || !source->mClip) {
                continue;
            }
            const std::vector<int16_t>& samples = source->mClip->Samples();
            const size_t length = source->mClip->FrameCount();
            const float gain = (source->mMute ? 0.0f : source->mVolume) * kSampleScale;
            // Headless time may have left the sound between two frames; the device plays whole ones.
            size_t at = std::min(static_cast<size_t>(source->mPosition), length);
            size_t done = 0;
            while (done < static_cast<size_t>(frames) && source->mPlaying) {
                const size_t run = std::min(static_cast<size_t>(frames) - done, length - at);
                const int16_t* from = samples.data() + at * kChannels;
                float* to = &mMix[done * kChannels];
                for (size_t i = 0; i < run * kChannels; ++i) {
                    to[i] += gain * static_cast<float>(from[i]);
                }
                done += run;
                at += run;
                if (at == length) {
                    at = 0;
                    source->mPlaying = source->mLoop;
                }
            }
            source->mPosition = static_cast<double>(at);
        }
        float peak = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            const float v = std::clamp(mMix[i], -1.0f, 1.0f);
            peak = std::max(peak, std::fabs(v));
            out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
        mLastPeak.store(peak);
    }
    mRenderedFrames.fetch_add(static_cast<uint64_t>(frames));
}

size_t AudioMixer::SourceCount() const {
    std::lock_guard lock(mMutex);
    return mSources.size();
}

void AudioMixer::OnFrameBegin() {
    if (mDevice != 0) {
        return;
    }
    const double seconds = mEngine.GetClock().UnscaledDeltaTime();
    std::lock_guard lock(mMutex);
    for (AudioSource* source : mSources) {
        if (source->mPlaying && source->mClip) {
            Advance(source->mLoop, seconds * AudioClip::kRate,
                    static_cast<double>(source->mClip->FrameCount()), source->mPlaying, source->mPosition);
        }
    }
}

void AudioMixer::Register(AudioSource& source) {
    std::lock_guard lock(mMutex);
    if (std::find(mSources.begin(), mSources.end(), &source) == mSources.end()) {
        mSources.push_back(&source);
    }
    source.mMixer = this;
}

void AudioMixer::Unregister(AudioSource& source) {
    std::lock_guard lock(mMutex);
    std::erase(mSources, &source);
    source.mMixer = nullptr;
}

} // namespace engine
