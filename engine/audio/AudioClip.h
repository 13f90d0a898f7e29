#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One loaded sound: interleaved 16-bit PCM samples at a sample rate, mono or stereo. Clips are immutable
/// once made and shared (std::shared_ptr<const AudioClip>) by every source that plays them, the mixer's
/// audio thread included.
class AudioClip {
public:
    /// A clip from interleaved samples; nullptr (and a log line naming `name`) when the rate is not
    /// positive, there are not 1 or 2 channels, or the sample count is not a whole number of frames.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples);
    /// Parses the bytes of a RIFF/WAVE file holding 16-bit PCM, mono or stereo. Unknown chunks are
    /// skipped. nullptr, with a log line naming `name`, for anything else or a damaged file.
    static std::shared_ptr<const AudioClip> FromWav(std::string name, std::string_view bytes);

    /// The clip's own name (the last part of its resource path: "drop" for "AudioAssets/drop").
    const std::string& Name() const { return mName; }
    /// Frames per second.
    int SampleRate() const { return mSampleRate; }
    /// 1 (mono) or 2 (stereo, left first).
    int Channels() const { return mChannels; }
    /// Number of frames (one sample per channel each).
    size_t FrameCount() const { return mSamples.size() / static_cast<size_t>(mChannels); }
    /// Length in seconds.
    double Length() const { return static_cast<double>(FrameCount()) / mSampleRate; }
    /// Interleaved samples, FrameCount() * Channels() of them.
    const std::vector<int16_t>& Samples() const { return mSamples; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
        : mName(std::move(name)), mSampleRate(sampleRate), mChannels(channels), mSamples(std::move(samples)) {
    }

    std::string mName;
    int mSampleRate;
    int mChannels;
    std::vector<int16_t> mSamples;
};

} // namespace engine
