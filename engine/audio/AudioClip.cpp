#include "engine/audio/AudioClip.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

uint32_t ReadLe(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

/// Why the RIFF/WAVE file cannot be handed to SDL, or nothing when it can. SDL takes a chunk's size on
/// trust and allocates it before finding the file shorter (4 GiB for a damaged header), and its converter
/// overflows on rates in the MHz, so sizes and the format's numbers are checked here first. Everything
/// else (encodings, block sizes, a missing chunk) is left to SDL.
std::optional<std::string> WavProblem(std::string_view bytes) {
    constexpr size_t kHeader = 12;
    constexpr size_t kChunkHeader = 8;
    constexpr size_t kFormatFields = 16;
    constexpr uint32_t kMaxBits = 64;
    if (bytes.size() < kHeader || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return "not a RIFF/WAVE file";
    }
    bool sawFormat = false;
    // Fewer than a chunk header's bytes left over at the end is padding some writers add.
    for (size_t at = kHeader; bytes.size() - at >= kChunkHeader;) {
        const std::string id = Log::Excerpt(bytes.substr(at, 4));
        const uint32_t size = ReadLe(bytes, at + 4, 4);
        const size_t body = at + kChunkHeader;
        if (size > bytes.size() - body) {
            return "its \"" + id + "\" chunk claims " + std::to_string(size) + " bytes where the file has " +
                   std::to_string(bytes.size() - body) + " left";
        }
        if (id == "fmt " && !sawFormat) {
            sawFormat = true;
            if (size < kFormatFields) {
                return "its format chunk is " + std::to_string(size) + " bytes long, less than " +
                       std::to_string(kFormatFields);
            }
            const uint32_t channels = ReadLe(bytes, body + 2, 2);
            const uint32_t rate = ReadLe(bytes, body + 4, 4);
            const uint32_t bits = ReadLe(bytes, body + 14, 2);
            if (rate < 1 || rate > static_cast<uint32_t>(AudioClip::kMaxSourceRate)) {
                return "its rate of " + std::to_string(rate) + " Hz is outside 1 to " +
                       std::to_string(AudioClip::kMaxSourceRate) + " Hz";
            }
            if (channels < 1 || channels > static_cast<uint32_t>(AudioClip::kMaxSourceChannels)) {
                return "its " + std::to_string(channels) + " channels are outside 1 to " +
                       std::to_string(AudioClip::kMaxSourceChannels);
            }
            if (bits < 1 || bits > kMaxBits) {
                return "its " + std::to_string(bits) + "-bit samples are outside 1 to " +
                       std::to_string(kMaxBits) + " bits";
            }
        }
        // A chunk of odd size is followed by a pad byte, which the last chunk may lack.
        at = std::min(bytes.size(), body + size + size % 2);
    }
    return std::nullopt;
}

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
    if (std::optional<std::string> problem = WavProblem(bytes)) {
        return Reject(name, *problem);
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
    if (frameBytes == 0 || channels < 1 || channels > kMaxSourceChannels || rate < 1 ||
        rate > kMaxSourceRate) {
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
