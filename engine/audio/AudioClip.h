#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One loaded sound, held in the mixer's own format (interleaved 16-bit stereo at kRate frames per
/// second) so that mixing is a plain frame-for-frame sum: SDL decodes and converts it once, when it
/// loads. Clips are immutable once made and shared (std::shared_ptr<const AudioClip>) by every source
/// that plays them, the mixer's audio thread included.
class AudioClip {
public:
    /// Frames per second of every clip and of the mixer's output.
    static constexpr int kRate = 44100;
    /// Samples per frame (left, then right).
    static constexpr int kChannels = 2;
    /// The longest clip accepted: every clip is held decoded in memory.
    static constexpr double kMaxLength = 300.0;
    /// The highest source rate accepted (frames per second); SDL's resampler breaks far above it.
    static constexpr int kMaxSourceRate = 384000;
    /// The most channels a source may have (7.1 sound).
    static constexpr int kMaxSourceChannels = 8;

    /// A clip from interleaved 16-bit samples at `sampleRate` with `channels` per frame, converted to the
    /// mixer's format. nullptr (and a log line naming `name`) when the layout is unusable (a rate outside 1
    /// to kMaxSourceRate, channels outside 1 to kMaxSourceChannels), the samples are
    /// not whole frames, there are none, or they last longer than kMaxLength.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        const std::vector<int16_t>& samples);
    /// Decodes the bytes of a RIFF/WAVE file (any encoding SDL reads: integer or float PCM, ADPCM, mu-law,
    /// a-law) and converts it to the mixer's format. nullptr, with a log line naming `name`, for a file
    /// that is damaged (cut off, or a chunk larger than the file, included), unsupported, of a rate outside
    /// 1 to kMaxSourceRate, empty or longer than kMaxLength.
    static std::shared_ptr<const AudioClip> FromWav(std::string name, std::string_view bytes);

    /// The clip's own name (the last part of its resource path: "drop" for "AudioAssets/drop").
    const std::string& Name() const { return mName; }
    /// Number of frames (kChannels samples each).
    size_t FrameCount() const { return mSamples.size() / kChannels; }
    /// Length in seconds.
    double Length() const { return static_cast<double>(FrameCount()) / kRate; }
    /// Interleaved samples, FrameCount() * kChannels of them.
    const std::vector<int16_t>& Samples() const { return mSamples; }

private:
    AudioClip(std::string name, std::vector<int16_t> samples)
        : mName(std::move(name)), mSamples(std::move(samples)) {}

    /// Converts `length` bytes of whole frames in SDL's `format` to the mixer's format.
    static std::shared_ptr<const AudioClip> Convert(std::string name, uint16_t format, int channels, int rate,
                                                    const uint8_t* bytes, size_t length);

    std::string mName;
    std::vector<int16_t> mSamples;
};

} // namespace engine
