#include "engine/audio/AudioClip.h"

#include "engine/base/Log.h"

#include <optional>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;

uint16_t ReadU16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t ReadU32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(ReadU16(b, at)) | static_cast<uint32_t>(ReadU16(b, at + 2)) << 16;
}

struct WavFormat {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

std::shared_ptr<const AudioClip> Reject(const std::string& name, std::string_view why) {
    Log::Error("audio clip \"" + name + "\" is not a usable WAV file: " + std::string(why));
    return nullptr;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2) ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("audio clip \"" + name + "\" has an unusable layout (rate " + std::to_string(sampleRate) +
                   ", channels " + std::to_string(channels) + ", samples " + std::to_string(samples.size()) +
                   ")");
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return Reject(name, "no RIFF/WAVE header");
    }
    // Writers disagree about the RIFF size field (streams leave it 0 or too big), so the chunks are
    // walked up to the real end of the bytes instead.
    std::optional<WavFormat> format;
    std::optional<std::string_view> data;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        uint32_t size = ReadU32(bytes, at + 4);
        size_t body = at + 8;
        if (size > bytes.size() - body) {
            return Reject(name, "chunk \"" + std::string(id) + "\" runs past the end of the file");
        }
        if (id == "fmt ") {
            if (size < 16) {
                return Reject(name, "format chunk too short");
            }
            format = WavFormat{ReadU16(bytes, body), ReadU16(bytes, body + 2), ReadU32(bytes, body + 4),
                               ReadU16(bytes, body + 14)};
        } else if (id == "data") {
            data = bytes.substr(body, size);
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    if (!format) {
        return Reject(name, "no format chunk");
    }
    if (!data) {
        return Reject(name, "no data chunk");
    }
    if (format->format != kFormatPcm || format->bitsPerSample != 16) {
        return Reject(name, "only 16-bit PCM is supported (format " + std::to_string(format->format) + ", " +
                                std::to_string(format->bitsPerSample) + " bits)");
    }
    if (format->channels != 1 && format->channels != 2) {
        return Reject(name,
                      std::to_string(format->channels) + " channels (only mono and stereo are supported)");
    }
    if (format->sampleRate == 0 || format->sampleRate > 384000) {
        return Reject(name, "sample rate " + std::to_string(format->sampleRate));
    }
    const size_t frameBytes = 2u * format->channels;
    // A partial last frame (a cut-off file) is dropped rather than read past.
    const size_t frames = data->size() / frameBytes;
    std::vector<int16_t> samples(frames * format->channels);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(ReadU16(*data, i * 2));
    }
    return FromSamples(std::move(name), static_cast<int>(format->sampleRate), format->channels,
                       std::move(samples));
}

} // namespace engine
