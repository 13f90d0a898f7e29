#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

/// The clip's sample at a fractional frame position for output channel `channel`, linearly interpolated
/// towards the next frame (the first one again when looping, silence after the end otherwise).
float SampleAt(const AudioClip& clip, double position, int channel, int outChannels, bool loop) {
    const std::vector<int16_t>& s = clip.Samples();
    const size_t frames = clip.FrameCount();
    const size_t i = static_cast<size_t>(position);
    const size_t next = i + 1 < frames ? i + 1 : (loop ? 0 : frames);
    const float t = static_cast<float>(position - static_cast<double>(i));
    auto frame = [&](size_t f) -> float {
        if (f >= frames) {
            return 0.0f;
        }
        const int16_t* p = &s[f * static_cast<size_t>(clip.Channels())];
        if (clip.Channels() == 1) {
            return p[0] * kSampleScale;
        }
        if (outChannels == 1) {
            return (p[0] + p[1]) * 0.5f * kSampleScale;
        }
        return channel < 2 ? p[channel] * kSampleScale : 0.0f;
    };
    const float a = frame(i);
    return a + (frame(next) - a) * t;
}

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
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = 1024;
    want.callback = &AudioMixer::DeviceCallback;
    want.userdata = this;
    // SDL converts the sample format and channel layout if it must; a different rate we resample ourselves.
    SDL_AudioSpec got{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Log::Warning(std::string("no audio device, playing silently: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mDevice = device;
    mDeviceRate = got.freq;
    mDeviceChannels = got.channels;
    Log::Info("audio device open: " + std::string(SDL_GetCurrentAudioDriver()) + ", " +
              std::to_string(got.freq) + " Hz, " + std::to_string(got.channels) + " channels");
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

// The device's channel count and rate were fixed before it was unpaused.
void AudioMixer::DeviceCallback(void* self, unsigned char* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(self);
    const int channels = mixer->mDeviceChannels;
    mixer->Render(reinterpret_cast<int16_t*>(stream), length / (channels * 2), channels, mixer->mDeviceRate);
}

void AudioMixer::Render(int16_t* out, int frames, int channels, int rate) {
    if (frames <= 0 || channels <= 0 || rate <= 0) {
        return;
    }
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    {
        std::lock_guard lock(mMutex);
        mMix.assign(count, 0.0f);
        for (AudioSource* source : mSources) {
            if (!source->mPlaying || !source->mClip) {
                continue;
            }
            const AudioClip& clip = *source->mClip;
            const double step = static_cast<double>(clip.SampleRate()) / rate;
            const double length = static_cast<double>(clip.FrameCount());
            const float gain = source->mMute ? 0.0f : source->mVolume;
            for (int f = 0; f < frames && source->mPlaying; ++f) {
                for (int c = 0; c < channels; ++c) {
                    mMix[static_cast<size_t>(f * channels + c)] +=
                        gain * SampleAt(clip, source->mPosition, c, channels, source->mLoop);
                }
                Advance(source->mLoop, step, length, source->mPlaying, source->mPosition);
            }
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
            Advance(source->mLoop, seconds * source->mClip->SampleRate(),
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
