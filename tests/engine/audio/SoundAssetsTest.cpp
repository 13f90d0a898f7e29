#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

extern char** environ;

using namespace engine;

namespace {

constexpr int kRate = 22050;

/// The twelve clips in the game's order; what each is for decides what it must sound like.
enum class Role {
    Impact,  // a knock or click: short, bright, dying away
    Sting,   // a one-shot effect under two seconds
    Fanfare, // a sting that is a tune: tonal
    Loop,    // music: whole beats, a beat at its tempo, no seam
};

struct ClipRole {
    const char* name;
    Role role;
    int bpm; // loops only
};

const ClipRole kRoles[] = {
    {"background", Role::Loop, 90}, {"click", Role::Impact, 0},         {"cross", Role::Impact, 0},
    {"drop", Role::Impact, 0},      {"dropIn", Role::Impact, 0},        {"partyTimeBg", Role::Loop, 126},
    {"slot", Role::Sting, 0},       {"slotWin", Role::Fanfare, 0},      {"wheelJp", Role::Fanfare, 0},
    {"wheelWin", Role::Fanfare, 0}, {"partyTimeStart", Role::Sting, 0}, {"slotStop", Role::Impact, 0}};

/// The shipped clip's samples in [-1, 1) (the generator writes a 44-byte header, then 16-bit mono).
std::vector<double> ShippedSamples(const std::string& name) {
    const std::optional<std::string> bytes =
        Resources::ReadFile(Resources::DefaultRoot() + "/AudioAssets/" + name + ".wav");
    std::vector<double> out;
    if (!bytes || bytes->size() < 44) {
        return out;
    }
    for (size_t i = 44; i + 1 < bytes->size(); i += 2) {
        const auto lo = static_cast<uint8_t>((*bytes)[i]);
        const auto hi = static_cast<uint8_t>((*bytes)[i + 1]);
        out.push_back(static_cast<int16_t>(lo | (hi << 8)) / 32768.0);
    }
    return out;
}

double Seconds(const std::vector<double>& x) {
    return static_cast<double>(x.size()) / kRate;
}

double Peak(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
    double peak = 0.0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) {
        peak = std::max(peak, std::abs(x[i]));
    }
    return peak;
}

double Rms(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += x[i] * x[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

/// Power per frequency bin of x[from, from + n) (n a power of two, zero-padded past the end), Hann-windowed
/// when asked; bin k is k * kRate / n Hz.
std::vector<double> PowerSpectrum(const std::vector<double>& x, size_t from, size_t n, bool window) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n && from + i < x.size(); ++i) {
        const double w = window ? 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n) : 1.0;
        a[i] = x[from + i] * w;
    }
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    std::vector<double> power(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
        power[k] = std::norm(a[k]);
    }
    return power;
}

/// The share of the clip's energy above `hz`.
double ShareAbove(const std::vector<double>& x, double hz) {
    size_t n = 1;
    while (n < x.size()) {
        n <<= 1;
    }
    const std::vector<double> power = PowerSpectrum(x, 0, n, false);
    double total = 0.0;
    double above = 0.0;
    for (size_t k = 1; k < power.size(); ++k) {
        total += power[k];
        if (static_cast<double>(k) * kRate / static_cast<double>(n) > hz) {
            above += power[k];
        }
    }
    return total > 0.0 ? above / total : 0.0;
}

/// Spectral flatness (geometric over arithmetic mean of the power, 0 for a pure tone, about 0.5 for white
/// noise), the median over the clip's audible 2048-sample frames.
double MedianFlatness(const std::vector<double>& x) {
    constexpr size_t kFrame = 2048;
    std::vector<double> flatness;
    const double loudest = Rms(x);
    for (size_t from = 0; from + kFrame <= x.size(); from += kFrame / 2) {
        if (Rms(x, from, from + kFrame) < 0.2 * loudest) {
            continue;
        }
        const std::vector<double> power = PowerSpectrum(x, from, kFrame, true);
        double logSum = 0.0;
        double sum = 0.0;
        for (size_t k = 1; k < power.size(); ++k) {
            logSum += std::log(power[k] + 1e-12);
            sum += power[k];
        }
        const double count = static_cast<double>(power.size() - 1);
        flatness.push_back(std::exp(logSum / count) / (sum / count));
    }
    if (flatness.empty()) {
        return 1.0;
    }
    std::sort(flatness.begin(), flatness.end());
    return flatness[flatness.size() / 2];
}

constexpr size_t kBlock = 21; // divides the beat of either loop (10500 and 14700 samples)

/// How sharply a loop bends at each 21-sample block boundary: the second difference of its block means.
/// Averaging hides the treble; what is left is the slow part of the waveform, which a click breaks.
/// Entry k is the bend where block k starts, read around the loop (entry 0 is the seam).
std::vector<double> Bends(const std::vector<double>& x) {
    const size_t blocks = x.size() / kBlock;
    std::vector<double> means(blocks);
    for (size_t k = 0; k < blocks; ++k) {
        double sum = 0.0;
        for (size_t i = 0; i < kBlock; ++i) {
            // The last block ends at the loop's end, any remainder lying before it.
            sum += x[k + 1 < blocks ? k * kBlock + i : x.size() - kBlock + i];
        }
        means[k] = sum / kBlock;
    }
    std::vector<double> bends(blocks);
    for (size_t k = 0; k < blocks; ++k) {
        const double before = means[(k + blocks - 1) % blocks];
        const double after = means[(k + 1) % blocks];
        bends[k] = std::abs(after - means[k] - (means[k] - before));
    }
    return bends;
}

/// Whether a loop's end runs into its start as smoothly as one beat runs into the next: its waveform bends
/// at the seam no more sharply than at the other beats' starts (each with its own onsets).
bool JoinsWithoutAClick(const std::vector<double>& x, size_t beatFrames) {
    const std::vector<double> bends = Bends(x);
    const size_t n = bends.size();
    const auto at = [&](size_t k) {
        return std::max({bends[(k + n - 1) % n], bends[k], bends[(k + 1) % n]});
    };
    double beats = 0.0;
    for (size_t k = beatFrames / kBlock; k + 1 < n; k += beatFrames / kBlock) {
        beats = std::max(beats, at(k));
    }
    return at(0) <= 1.2 * beats;
}

/// The loop cut short at the block in its last beat where its slow part is furthest from its start.
std::vector<double> CutAtItsWorst(const std::vector<double>& x, size_t beatFrames) {
    const auto mean = [&](size_t from) {
        double sum = 0.0;
        for (size_t i = from; i < from + kBlock; ++i) {
            sum += x[i];
        }
        return sum;
    };
    size_t worst = x.size() - beatFrames;
    for (size_t end = worst; end <= x.size(); end += kBlock) {
        if (std::abs(mean(end - kBlock) - mean(0)) > std::abs(mean(worst - kBlock) - mean(0))) {
            worst = end;
        }
    }
    return std::vector<double>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(worst));
}

/// Whether a loop has a beat at `bpm`: onsets (rises in log energy per 525-sample hop, read around the
/// loop) repeat with the beat's period more strongly than with any other lag from half a beat to one and
/// a half, and clearly more than at a typical lag.
bool HasBeatAt(const std::vector<double>& x, int bpm) {
    constexpr size_t kHop = 525;
    const size_t hops = x.size() / kHop;
    const auto beat = static_cast<size_t>(std::lround(kRate * 60.0 / bpm / kHop));
    if (hops < 2 * beat || beat < 4) {
        return false;
    }
    std::vector<double> level(hops);
    for (size_t h = 0; h < hops; ++h) {
        level[h] = std::log(Rms(x, h * kHop, (h + 1) * kHop) + 1e-4);
    }
    std::vector<double> onset(hops);
    double mean = 0.0;
    for (size_t h = 0; h < hops; ++h) {
        onset[h] = std::max(0.0, level[h] - level[(h + hops - 1) % hops]);
        mean += onset[h] / static_cast<double>(hops);
    }
    const auto correlation = [&](size_t lag) {
        double sum = 0.0;
        for (size_t h = 0; h < hops; ++h) {
            sum += (onset[h] - mean) * (onset[(h + lag) % hops] - mean);
        }
        return sum;
    };
    const double atBeat = correlation(beat);
    std::vector<double> all;
    for (size_t lag = 1; lag <= hops / 2; ++lag) {
        all.push_back(correlation(lag));
        if (lag > beat / 2 && lag < beat * 3 / 2 && lag != beat && all.back() >= atBeat) {
            return false;
        }
    }
    std::sort(all.begin(), all.end());
    const double typical = all[all.size() / 2];
    return atBeat > 0.0 && atBeat > 4.0 * std::abs(typical);
}

/// Runs a program with arguments (no shell) and returns its exit status, -1 when it could not run.
int RunProgram(std::string program, std::string argument) {
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The shipped clips are build products of tools/soundgen; a stale or hand-edited file, or a generator that
// stopped being deterministic, shows up here. Regenerate with: velmoor-soundgen assets/AudioAssets
TEST(SoundAssetsTest, ShippedClipsAreExactlyWhatTheGeneratorWrites) {
    const std::string generator = std::string(VELMOOR_BINARY_DIR) + "/tools/soundgen/velmoor-soundgen";
    ASSERT_TRUE(std::filesystem::exists(generator))
        << "build the velmoor-soundgen target first: " << generator;
    testsupport::TempDir out;
    ASSERT_EQ(RunProgram(generator, out.Str()), 0);

    Engine engine;
    const std::string shipped = engine.GetResources().Root() + "/AudioAssets/";
    size_t total = 0;
    for (const ClipRole& role : kRoles) {
        const char* name = role.name;
        SCOPED_TRACE(name);
        std::optional<std::string> fresh = Resources::ReadFile(out.File(std::string(name) + ".wav"));
        std::optional<std::string> kept = Resources::ReadFile(shipped + name + ".wav");
        ASSERT_TRUE(fresh.has_value());
        ASSERT_TRUE(kept.has_value()) << "missing shipped clip";
        EXPECT_TRUE(*fresh == *kept) << "shipped clip differs from the generator's output";
        total += kept->size();

        std::shared_ptr<const AudioClip> clip =
            engine.Service<AudioClips>().Load(std::string("AudioAssets/") + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        // The generator writes a 44-byte header and 16-bit mono samples at 22050 Hz.
        const double length = static_cast<double>(kept->size() - 44) / 2.0 / 22050.0;
        EXPECT_GT(length, 0.02);
        EXPECT_NEAR(clip->Length(), length, 1e-4);
        // Converted to stereo: the one channel on both sides, and not silence.
        const std::vector<int16_t>& samples = clip->Samples();
        int peak = 0;
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            ASSERT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2;
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        EXPECT_GT(peak, 1000);
    }
    // The game ships every clip in memory: a few megabytes at most.
    EXPECT_LE(total, 3u * 1024u * 1024u);
}

TEST(SoundAssetsTest, ClipsAreLoudWithoutClipping) {
    for (const ClipRole& clip : kRoles) {
        SCOPED_TRACE(clip.name);
        const std::vector<double> x = ShippedSamples(clip.name);
        ASSERT_FALSE(x.empty());
        // Some headroom: no sample at full scale, none near it.
        EXPECT_LE(Peak(x), 0.95);
        EXPECT_GE(Peak(x), clip.role == Role::Loop ? 0.25 : 0.4);
        switch (clip.role) {
        case Role::Impact:
            // Loud in its first 20 ms, not a faint tick.
            EXPECT_GE(Rms(x, 0, kRate / 50), 0.08);
            break;
        case Role::Sting:
        case Role::Fanfare:
            EXPECT_GE(Rms(x), 0.03);
            EXPECT_LE(Rms(x), 0.4);
            break;
        case Role::Loop:
            EXPECT_GE(Rms(x), 0.05);
            EXPECT_LE(Rms(x), 0.3);
            break;
        }
    }
    // The table's music sits under the effects; party time is louder.
    EXPECT_LT(Rms(ShippedSamples("background")), Rms(ShippedSamples("partyTimeBg")));
}

TEST(SoundAssetsTest, ImpactsAreShortBrightAndDieAway) {
    for (const ClipRole& clip : kRoles) {
        if (clip.role != Role::Impact) {
            continue;
        }
        SCOPED_TRACE(clip.name);
        const std::vector<double> x = ShippedSamples(clip.name);
        ASSERT_FALSE(x.empty());
        EXPECT_LT(Seconds(x), 0.3);
        // A click of metal or glass: a good part of its energy lies above 2 kHz.
        EXPECT_GE(ShareAbove(x, 2000.0), 0.3);
        // Struck at once, then decaying: the first quarter carries the strike, the last is a fading ring.
        const size_t quarter = x.size() / 4;
        EXPECT_GT(Peak(x, 0, kRate / 100), 0.5 * Peak(x));
        EXPECT_LT(Rms(x, 3 * quarter), 0.25 * Rms(x, 0, quarter));
        EXPECT_LT(Peak(x, x.size() - kRate / 200), 0.02);
    }
}

TEST(SoundAssetsTest, StingsAndFanfaresAreShortAndFanfaresAreTunes) {
    for (const ClipRole& clip : kRoles) {
        if (clip.role != Role::Sting && clip.role != Role::Fanfare) {
            continue;
        }
        SCOPED_TRACE(clip.name);
        const std::vector<double> x = ShippedSamples(clip.name);
        ASSERT_FALSE(x.empty());
        EXPECT_GE(Seconds(x), 0.3);
        EXPECT_LT(Seconds(x), 2.0);
        // It ends in silence rather than stopping on a step.
        EXPECT_LT(Peak(x, x.size() - kRate / 100), 0.02);
        if (clip.role == Role::Fanfare) {
            // Notes, not noise: the spectrum is a few sharp peaks.
            EXPECT_LT(MedianFlatness(x), 0.05);
            EXPECT_LT(ShareAbove(x, 4000.0), 0.1);
        }
    }
    // The jackpot is the bigger fanfare: longer and fuller than either win.
    const std::vector<double> jackpot = ShippedSamples("wheelJp");
    for (const char* win : {"wheelWin", "slotWin"}) {
        SCOPED_TRACE(win);
        const std::vector<double> x = ShippedSamples(win);
        EXPECT_GT(Seconds(jackpot), Seconds(x));
        EXPECT_GT(Rms(jackpot), Rms(x));
    }
}

TEST(SoundAssetsTest, MusicLoopsAreWholeBeatsWithABeatAndNoSeam) {
    for (const ClipRole& clip : kRoles) {
        if (clip.role != Role::Loop) {
            continue;
        }
        SCOPED_TRACE(clip.name);
        const std::vector<double> x = ShippedSamples(clip.name);
        ASSERT_GT(x.size(), 64u);
        EXPECT_GE(Seconds(x), 4.0);
        EXPECT_LE(Seconds(x), 8.0);
        const int beatFrames = kRate * 60 / clip.bpm;
        ASSERT_EQ(kRate * 60 % clip.bpm, 0) << "the beat is not a whole number of samples";
        EXPECT_EQ(x.size() % static_cast<size_t>(beatFrames), 0u) << "not a whole number of beats";
        EXPECT_TRUE(HasBeatAt(x, clip.bpm));
        EXPECT_TRUE(JoinsWithoutAClick(x, static_cast<size_t>(beatFrames)));
        // The check has teeth: the same music cut short at the worst moment of its last beat clicks.
        EXPECT_FALSE(JoinsWithoutAClick(CutAtItsWorst(x, static_cast<size_t>(beatFrames)),
                                        static_cast<size_t>(beatFrames)));
        // No fade at the seam either: the music is as loud across it as elsewhere.
        const size_t edge = static_cast<size_t>(beatFrames) / 4;
        EXPECT_GT(Rms(x, 0, edge) + Rms(x, x.size() - edge), 0.5 * Rms(x));
    }
    // The table's music is calm; party time is faster. Neither reads as having the other's beat.
    EXPECT_FALSE(HasBeatAt(ShippedSamples("background"), 126));
    EXPECT_FALSE(HasBeatAt(ShippedSamples("partyTimeBg"), 90));
}
