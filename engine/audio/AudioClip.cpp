#include "engine/audio/AudioClip.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

std::shared_ptr<const AudioClip> Reject(const std::string& name, const std::string& why) {
    Log::Error("audio clip \"" + name + "\" cannot be used: " + why);
    return nullptr;
}

/// Frees what SDL_LoadWAV_RW allocated.
struct WavBuffer {
    ~WavBuffer() { SDL_FreeWAV(data); }
    Uint8* data = nullptr;
    Uint32 length = 0;
};

/// Silence fed after a sound, in blocks of this many source frames, at most this many times.
constexpr size_t kSilenceFrames = 1024;
constexpr int kSilenceRounds = 8;

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

} // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        const std::vector<int16_t>& samples) {
    if (sampleRate <= 0 || channels <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        return Reject(name, "unusable layout (rate " + std::to_string(sampleRate) + ", channels " +
                                std::to_string(channels) + ", samples " + std::to_string(samples.size()) +
                                ")");
    }
    return Convert(std::move(name), AUDIO_S16SYS, channels, sampleRate,
                   reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * sizeof(int16_t));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes) {
    if (bytes.empty()) {
        return Reject(name, "empty file");
    }
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return Reject(name, "file too large");
    }
    // By default SDL plays a cut-off file up to where it breaks off; a clip that lost its end is damaged
    // and is refused instead. The RIFF size itself is not trusted: writers disagree about it.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (file == nullptr) {
        return Reject(name, std::string("not a readable WAV file: ") + SDL_GetError());
    }
    SDL_AudioSpec spec{};
    WavBuffer wav;
    if (SDL_LoadWAV_RW(file, 1, &spec, &wav.data, &wav.length) == nullptr) {
        return Reject(name, std::string("not a readable WAV file: ") + SDL_GetError());
    }
    return Convert(std::move(name), spec.format, spec.channels, spec.freq, wav.data, wav.length);
}

std::shared_ptr<const AudioClip> AudioClip::Convert(std::string name, uint16_t format, int channels, int rate,
                                                    const uint8_t* bytes, size_t length) {
    const size_t frameBytes =
        static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
    if (frameBytes == 0 || channels > 255 || rate <= 0) {
        return Reject(name, "unusable layout (" + std::to_string(channels) + " channels at " +
                                std::to_string(rate) + " Hz)");
    }
    const size_t frames = length / frameBytes;
    if (frames == 0) {
        return Reject(name, "no samples");
    }
    if (frames * frameBytes > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return Reject(name, "too many samples");
    }
    // Checked before converting: a tiny file of a very low rate would otherwise expand without bound.
    if (static_cast<double>(frames) / rate > kMaxLength) {
        return Reject(name, "longer than " + std::to_string(static_cast<int>(kMaxLength)) + " seconds");
    }
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, kChannels, kRate));
    if (stream == nullptr) {
        return Reject(name, std::string("cannot convert ") + std::to_string(channels) + " channels at " +
                                std::to_string(rate) + " Hz: " + SDL_GetError());
    }
    if (SDL_AudioStreamPut(stream.get(), bytes, static_cast<int>(frames * frameBytes)) != 0) {
        return Reject(name, std::string("conversion failed: ") + SDL_GetError());
    }
    // SDL's resampler keeps the last few hundred frames back even when flushed, so silence is fed after
    // the sound until all of it has come out, and the output is cut to the sound's own length.
    const auto wanted = static_cast<size_t>(std::llround(static_cast<double>(frames) * kRate / rate));
    const size_t wantedBytes = wanted * kChannels * sizeof(int16_t);
    const std::vector<uint8_t> silence(frameBytes * kSilenceFrames, SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80);
    for (int i = 0;
         i < kSilenceRounds && static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())) < wantedBytes;
         ++i) {
        if (SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0) {
            return Reject(name, std::string("conversion failed: ") + SDL_GetError());
        }
    }
    SDL_AudioStreamFlush(stream.get());
    std::vector<int16_t> samples(wanted * kChannels);
    const int got = SDL_AudioStreamGet(stream.get(), samples.data(), static_cast<int>(wantedBytes));
    if (got < 0) {
        return Reject(name, std::string("conversion failed: ") + SDL_GetError());
    }
    samples.resize(static_cast<size_t>(got) / (sizeof(int16_t) * kChannels) * kChannels);
    if (samples.empty()) {
        return Reject(name, "no samples");
    }
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples)));
}

} // namespace engine
