// velmoor-soundgen: synthesises the game's sound clips and writes them as WAV files.
//
//     velmoor-soundgen OUTPUT_DIR        (the shipped copies live in assets/AudioAssets)
//
// Impacts are modal: a few exponentially damped sines at inharmonic ratios, the way a struck pin, ball or
// tray rings, with a short burst of high-passed noise for the contact itself. Tunes are FM voices under
// ADSR envelopes; drums are a pitch-dropping sine (kick) and filtered noise (hats, claps); a tiny
// sequencer lays them out on a beat grid. The music loops are written around a ring buffer, so tails that
// run past the end come back at the start and the loop has no seam.
//
// Every sample comes from IEEE-exact floating-point operations (no libm calls, whose last bits differ
// between C libraries, and no fused multiply-adds) and fixed-seed integer noise, so a run reproduces the
// shipped files byte for byte; a test checks that they have not drifted from this program.

#include "tools/common/PortableSine.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
/// Partials above this are left out rather than folded back below the Nyquist frequency.
constexpr double kHighestPartial = 0.45 * kRate;
constexpr double kLn1000 = 6.907755278982137;
using toolmath::Sine;

double Cosine(double turns) {
    return Sine(turns + 0.25);
}

/// e^x: halved until small, a Taylor series, then squared back up.
double Exp(double x) {
    int halvings = 0;
    while (x > 0.5 || x < -0.5) {
        x *= 0.5;
        ++halvings;
    }
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 14; ++k) {
        term *= x / k;
        sum += term;
    }
    for (int i = 0; i < halvings; ++i) {
        sum *= sum;
    }
    return sum;
}

/// The per-sample factor that takes an exponential decay down by 60 dB in `seconds`.
double DecayFactor(double seconds) {
    return Exp(-kLn1000 / (seconds * kRate));
}

size_t Frames(double seconds) {
    return static_cast<size_t>(seconds * kRate + 0.5);
}

/// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
double Note(int midi) {
    constexpr double kSemitone = 1.0594630943592953;
    double f = 440.0;
    for (int n = 69; n < midi; ++n) {
        f *= kSemitone;
    }
    for (int n = 69; n > midi; --n) {
        f /= kSemitone;
    }
    return f;
}

/// White noise in [-1, 1) from a fixed-seed xorshift generator.
class Noise {
public:
    explicit Noise(uint32_t seed) : mState(seed) {}
    double Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<double>(mState) / 2147483648.0 - 1.0;
    }

private:
    uint32_t mState;
};

/// A two-pole band-pass filter (constant peak gain), coefficients after the usual audio cookbook.
class BandPass {
public:
    BandPass(double centre, double q) { Tune(centre, q); }
    /// Moves the band, keeping the filter's state so a sweep stays smooth.
    void Tune(double centre, double q) {
        const double w = centre / kRate;
        const double alpha = Sine(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        mB0 = alpha / a0;
        mA1 = -2.0 * Cosine(w) / a0;
        mA2 = (1.0 - alpha) / a0;
    }
    double Next(double x) {
        const double y = mB0 * x - mB0 * mX2 - mA1 * mY1 - mA2 * mY2;
        mX2 = mX1;
        mX1 = x;
        mY2 = mY1;
        mY1 = y;
        return y;
    }

private:
    double mB0 = 0.0, mA1 = 0.0, mA2 = 0.0;
    double mX1 = 0.0, mX2 = 0.0, mY1 = 0.0, mY2 = 0.0;
};

/// A clip being written. A loop wraps what runs past its end back to its start; a one-shot drops it.
class Track {
public:
    Track(double seconds, bool loop) : mSamples(Frames(seconds)), mLoop(loop) {}
    /// Adds v at the sample `index` frames after `start` seconds.
    void Add(double start, size_t index, double v) {
        size_t at = Frames(start) + index;
        if (mLoop) {
            at %= mSamples.size();
        } else if (at >= mSamples.size()) {
            return;
        }
        mSamples[at] += v;
    }
    /// Scales the clip so that its loudest sample reaches `peak`.
    void Normalise(double peak) {
        double loudest = 0.0;
        for (double v : mSamples) {
            const double a = v < 0.0 ? -v : v;
            loudest = a > loudest ? a : loudest;
        }
        if (loudest > 0.0) {
            const double gain = peak / loudest;
            for (double& v : mSamples) {
                v *= gain;
            }
        }
    }
    /// Fades the last `seconds` out linearly, so a one-shot never stops on a step.
    void FadeTail(double seconds) {
        const size_t n = Frames(seconds) < mSamples.size() ? Frames(seconds) : mSamples.size();
        for (size_t i = 0; i < n; ++i) {
            mSamples[mSamples.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
        }
    }
    const std::vector<double>& Samples() const { return mSamples; }

private:
    std::vector<double> mSamples;
    bool mLoop;
};

// ---- Impacts --------------------------------------------------------------------------------------------

/// One vibration mode of a struck body: frequency ratio to the lowest mode, level, and time to fall 60 dB.
struct Mode {
    double ratio;
    double gain;
    double ring;
};

// Ratios of a free bar (a pin), of a small sphere, and of a thin plate (the tray): none of them harmonic,
// which is what makes a strike sound like metal or glass rather than a note.
const std::vector<Mode> kPin = {{1.0, 1.0, 0.045}, {2.756, 0.55, 0.025}, {5.404, 0.3, 0.012}};
const std::vector<Mode> kBall = {
    {1.0, 1.0, 0.022}, {1.61, 0.7, 0.018}, {2.39, 0.45, 0.012}, {3.17, 0.3, 0.008}};
const std::vector<Mode> kTray = {{1.0, 1.0, 0.26}, {2.32, 0.7, 0.2}, {4.25, 0.5, 0.12}, {6.63, 0.3, 0.07}};
const std::vector<Mode> kKey = {{1.0, 1.0, 0.018}, {1.58, 0.6, 0.012}, {2.91, 0.35, 0.008}};

/// A strike: the modes of the body at `pitch`, plus a contact burst of high-passed noise.
void Strike(Track& t, double start, double pitch, const std::vector<Mode>& modes, double amp, double contact,
            double contactLength, uint32_t seed) {
    for (const Mode& mode : modes) {
        const double f = pitch * mode.ratio;
        if (f > kHighestPartial) {
            continue;
        }
        const double decay = DecayFactor(mode.ring);
        const size_t count = Frames(mode.ring);
        double level = amp * mode.gain;
        for (size_t i = 0; i < count; ++i) {
            t.Add(start, i, level * Sine(f * static_cast<double>(i) / kRate));
            level *= decay;
        }
    }
    Noise noise(seed);
    const double decay = DecayFactor(contactLength);
    const size_t count = Frames(contactLength);
    double level = amp * contact;
    double previous = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double white = noise.Next();
        t.Add(start, i, level * 0.5 * (white - previous));
        previous = white;
        level *= decay;
    }
}

// ---- Drums ----------------------------------------------------------------------------------------------

/// A kick: a sine that falls from a thump to a low boom, over a short click.
void Kick(Track& t, double start, double amp) {
    const size_t count = Frames(0.32);
    const double fall = DecayFactor(0.12);
    const double decay = DecayFactor(0.32);
    double sweep = 1.0;
    double level = amp;
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double rise = i < 40 ? static_cast<double>(i) / 40.0 : 1.0;
        t.Add(start, i, rise * level * Sine(phase));
        phase += (48.0 + 110.0 * sweep) / kRate;
        sweep *= fall;
        level *= decay;
    }
}

/// A hat: high-passed noise, short when closed, longer when open.
void Hat(Track& t, double start, double amp, double ring, uint32_t seed) {
    Noise noise(seed);
    const size_t count = Frames(ring);
    const double decay = DecayFactor(ring);
    double level = amp;
    double x1 = 0.0, x2 = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double x = noise.Next();
        // Second difference: a steep high-pass that leaves the hiss above a few kHz.
        t.Add(start, i, level * 0.25 * (x - 2.0 * x1 + x2));
        x2 = x1;
        x1 = x;
        level *= decay;
    }
}

/// A clap: band-passed noise in three quick flams, then a short tail.
void Clap(Track& t, double start, double amp, uint32_t seed) {
    Noise noise(seed);
    BandPass band(1400.0, 1.2);
    const size_t count = Frames(0.2);
    const double decay = DecayFactor(0.2);
    double tail = amp;
    for (size_t i = 0; i < count; ++i) {
        const size_t flam = i % Frames(0.011);
        const double burst =
            i < Frames(0.033) ? 1.0 - static_cast<double>(flam) / static_cast<double>(Frames(0.011)) : 0.0;
        const double level = burst > tail / amp ? amp * burst : tail;
        t.Add(start, i, level * 1.6 * band.Next(noise.Next()));
        tail *= decay;
    }
}

/// A crash: band-limited noise with a long ring.
void Crash(Track& t, double start, double amp, uint32_t seed) {
    Noise noise(seed);
    BandPass band(6500.0, 0.7);
    const size_t count = Frames(0.9);
    const double decay = DecayFactor(0.9);
    double level = amp;
    for (size_t i = 0; i < count; ++i) {
        t.Add(start, i, level * band.Next(noise.Next()));
        level *= decay;
    }
}

// ---- Tuned voices ---------------------------------------------------------------------------------------

/// An FM voice: a carrier phase-modulated by a sine at `ratio` times its pitch, under an ADSR envelope.
/// The modulation index (in turns) either follows the envelope (brass, which brightens as it swells) or
/// falls away on its own (struck and plucked sounds, bright at the attack).
struct Patch {
    double attack;
    double decay;
    double sustain;
    double release;
    double ratio;
    double index;
    double indexRing; // 0: the index follows the envelope
    double vibratoDepth;
};

const Patch kBrass = {0.025, 0.12, 0.75, 0.09, 1.0, 0.42, 0.0, 0.004};
const Patch kEPiano = {0.003, 0.6, 0.25, 0.12, 1.0, 0.22, 0.35, 0.0};
const Patch kBell = {0.002, 0.5, 0.0, 0.2, 3.5, 0.18, 0.5, 0.0};
const Patch kBass = {0.006, 0.18, 0.55, 0.05, 1.0, 0.16, 0.12, 0.0};
const Patch kPad = {0.35, 0.4, 0.7, 0.6, 2.0, 0.05, 0.0, 0.003};

/// A note held for `hold` seconds, then released.
void Play(Track& t, double start, double hold, double freq, double amp, const Patch& p) {
    const size_t held = Frames(hold);
    const size_t attack = Frames(p.attack) > 0 ? Frames(p.attack) : 1;
    const size_t decay = Frames(p.decay);
    const size_t release = Frames(p.release);
    const double bright = p.indexRing > 0.0 ? DecayFactor(p.indexRing) : 1.0;
    double index = p.index;
    double phase = 0.0;
    double modPhase = 0.0;
    double level = 0.0;
    double releaseFrom = 0.0;
    for (size_t i = 0; i < held + release; ++i) {
        if (i < held) {
            if (i < attack) {
                level = static_cast<double>(i) / static_cast<double>(attack);
            } else if (i < attack + decay) {
                level =
                    1.0 - (1.0 - p.sustain) * static_cast<double>(i - attack) / static_cast<double>(decay);
            } else {
                level = p.sustain;
            }
            releaseFrom = level;
        } else {
            level = releaseFrom * (1.0 - static_cast<double>(i - held) / static_cast<double>(release));
        }
        const double depth = p.indexRing > 0.0 ? index : p.index * level;
        t.Add(start, i, amp * level * Sine(phase + depth * Sine(modPhase)));
        double f = freq;
        if (p.vibratoDepth > 0.0 && i > Frames(0.15)) {
            f *= 1.0 + p.vibratoDepth * Sine(5.5 * static_cast<double>(i) / kRate);
        }
        phase += f / kRate;
        modPhase += f * p.ratio / kRate;
        index *= bright;
    }
}

// ---- The clips ------------------------------------------------------------------------------------------

/// The table's music: a calm waltz at 90 beats a minute, four bars of Cmaj7, Am7, Fmaj7, G. Soft bass on
/// the downbeat, electric-piano chords on beats two and three, a bell arpeggio in eighths, a pad beneath.
/// Twelve beats of 14700 samples: 8 s.
Track Background() {
    constexpr double kBeat = 60.0 / 90.0;
    Track t(12 * kBeat, true);
    const int roots[4] = {36, 45, 41, 43};
    const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {57, 60, 65, 69}, {55, 59, 62, 67}};
    const int arpeggio[6] = {0, 1, 2, 3, 2, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const double downbeat = bar * 3 * kBeat;
        Play(t, downbeat, 2.6 * kBeat, Note(roots[bar]), 0.34, kBass);
        for (int beat = 1; beat < 3; ++beat) {
            for (int k = 0; k < 3; ++k) {
                Play(t, downbeat + beat * kBeat, 0.7 * kBeat, Note(chords[bar][k + 1]), 0.07, kEPiano);
            }
        }
        for (int step = 0; step < 6; ++step) {
            const int note = chords[bar][arpeggio[step]] + 12;
            Play(t, downbeat + step * 0.5 * kBeat, 0.4 * kBeat, Note(note), step % 2 == 0 ? 0.05 : 0.035,
                 kBell);
        }
        for (int k = 0; k < 3; ++k) {
            Play(t, downbeat, 3 * kBeat - 0.6, Note(chords[bar][k]), 0.028, kPad);
        }
        for (int beat = 0; beat < 3; ++beat) {
            Hat(t, downbeat + beat * kBeat, beat == 0 ? 0.06 : 0.04, 0.05, 0xB0u + 3u * bar + beat);
        }
    }
    t.Normalise(0.3);
    return t;
}

/// Party time: house at 126 beats a minute over Am, F, C, G. Kick on every beat, claps on two and four,
/// hats on the off-beats, an off-beat octave bass, chord stabs and a sixteenth-note bell line.
/// Sixteen beats of 10500 samples: 7.62 s.
Track PartyTimeBg() {
    constexpr double kBeat = 60.0 / 126.0;
    constexpr double kSixteenth = kBeat / 4.0;
    Track t(16 * kBeat, true);
    const int roots[4] = {45, 41, 48, 43};
    const int chords[4][3] = {{69, 72, 76}, {69, 72, 77}, {67, 72, 76}, {67, 71, 74}};
    const int line[8] = {0, 1, 2, 1, 2, 0, 1, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const double downbeat = bar * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat) {
            const double at = downbeat + beat * kBeat;
            const auto seed = static_cast<uint32_t>(100 * bar + 10 * beat);
            Kick(t, at, 0.9);
            if (beat % 2 == 1) {
                Clap(t, at, 0.5, 0xC1A0u + seed);
            }
            Hat(t, at + 2 * kSixteenth, 0.22, beat == 3 ? 0.16 : 0.045, 0x4A7u + seed);
            Hat(t, at + 3 * kSixteenth, 0.08, 0.03, 0x5A7u + seed);
            Play(t, at + 2 * kSixteenth, kSixteenth * 1.6, Note(roots[bar] + (beat % 2 == 0 ? 0 : 12)), 0.4,
                 kBass);
            if (beat == 0 || beat == 2) {
                for (int note : chords[bar]) {
                    Play(t, at + 3 * kSixteenth, kSixteenth * 1.5, Note(note), 0.09, kEPiano);
                }
            }
        }
        for (int step = 0; step < 16; ++step) {
            const int note = chords[bar][line[step % 8]] + 12;
            Play(t, downbeat + step * kSixteenth, kSixteenth * 0.8, Note(note), step % 4 == 0 ? 0.06 : 0.035,
                 kBell);
        }
    }
    t.Normalise(0.9);
    return t;
}

/// A button: a small plastic key clicking down.
Track Click() {
    Track t(0.06, false);
    Strike(t, 0.0, 1900.0, kKey, 0.6, 0.8, 0.004, 0x1234u);
    Strike(t, 0.012, 2600.0, kKey, 0.25, 0.4, 0.003, 0x1235u);
    t.FadeTail(0.01);
    t.Normalise(0.75);
    return t;
}

/// A small ball knocking another as it passes a box: two quick, bright ball-on-ball clicks.
Track Cross() {
    Track t(0.12, false);
    Strike(t, 0.0, 3300.0, kBall, 1.0, 0.6, 0.003, 0x2201u);
    Strike(t, 0.034, 3700.0, kBall, 0.55, 0.4, 0.003, 0x2202u);
    t.FadeTail(0.02);
    t.Normalise(0.7);
    return t;
}

/// A dropped ball rattling down the first pins, each hit softer.
Track Drop() {
    Track t(0.27, false);
    const double times[4] = {0.0, 0.052, 0.118, 0.185};
    const double pitches[4] = {2500.0, 3050.0, 2250.0, 2800.0};
    const double levels[4] = {1.0, 0.65, 0.45, 0.25};
    for (int i = 0; i < 4; ++i) {
        Strike(t, times[i], pitches[i], kPin, levels[i], 0.7, 0.004, 0x3300u + static_cast<uint32_t>(i));
    }
    t.FadeTail(0.03);
    t.Normalise(0.8);
    return t;
}

/// Balls landing in the metal tray: a clink that rings, and two smaller bounces.
Track DropIn() {
    Track t(0.29, false);
    Strike(t, 0.0, 1480.0, kTray, 1.0, 0.5, 0.005, 0x4401u);
    Strike(t, 0.075, 1720.0, kTray, 0.4, 0.35, 0.004, 0x4402u);
    Strike(t, 0.13, 1600.0, kTray, 0.18, 0.25, 0.003, 0x4403u);
    t.FadeTail(0.05);
    t.Normalise(0.75);
    return t;
}

/// The reels spinning: a ratchet ticking, quick at first and slowing, over a soft whirr.
Track Slot() {
    Track t(1.9, false);
    double at = 0.0;
    double gap = 0.042;
    for (uint32_t i = 0; at < 1.75; ++i) {
        const double level = at < 1.3 ? 0.8 : 0.8 * (1.75 - at) / 0.45;
        Strike(t, at, i % 2 == 0 ? 2100.0 : 2350.0, kKey, level, 0.6, 0.003, 0x5500u + i);
        at += gap;
        gap *= 1.012;
    }
    Noise noise(0x55AAu);
    BandPass band(900.0, 2.0);
    const size_t count = Frames(1.9);
    for (size_t i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(count);
        const double swell = u < 0.1 ? u / 0.1 : (1.0 - u) / 0.9;
        t.Add(0.0, i, 0.12 * swell * band.Next(noise.Next()));
    }
    t.FadeTail(0.05);
    t.Normalise(0.8);
    return t;
}

/// A reel stopping: a dull clunk of the drum against its catch, and the catch's click.
Track SlotStop() {
    Track t(0.22, false);
    const std::vector<Mode> drum = {{1.0, 1.0, 0.09}, {2.17, 0.5, 0.05}, {3.63, 0.25, 0.03}};
    Strike(t, 0.0, 210.0, drum, 0.45, 0.0, 0.004, 0x6601u);
    Strike(t, 0.0, 2400.0, kPin, 0.8, 0.9, 0.004, 0x6602u);
    Strike(t, 0.028, 2900.0, kKey, 0.35, 0.4, 0.003, 0x6603u);
    t.FadeTail(0.03);
    t.Normalise(0.75);
    return t;
}

/// A slot win: a brass run up the C major triad into a held chord, a bell on top.
Track SlotWin() {
    Track t(1.3, false);
    const int run[3] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        Play(t, i * 0.09, 0.07, Note(run[i]), 0.3, kBrass);
    }
    for (int note : {72, 76, 79, 84}) {
        Play(t, 0.27, 0.75, Note(note), 0.17, kBrass);
    }
    Play(t, 0.27, 0.6, Note(96), 0.12, kBell);
    t.FadeTail(0.05);
    t.Normalise(0.8);
    return t;
}

/// A wheel prize: "ta-da": two short calls and a held major chord.
Track WheelWin() {
    Track t(1.5, false);
    Play(t, 0.0, 0.1, Note(67), 0.32, kBrass);
    Play(t, 0.14, 0.1, Note(67), 0.32, kBrass);
    for (int note : {60, 67, 72, 76, 79}) {
        Play(t, 0.28, 0.95, Note(note), 0.15, kBrass);
    }
    for (int i = 0; i < 3; ++i) {
        Play(t, 0.28 + i * 0.08, 0.5, Note(84 + 4 * i - (i == 2 ? 1 : 0)), 0.08, kBell);
    }
    t.FadeTail(0.05);
    t.Normalise(0.8);
    return t;
}

/// The party-time jackpot: a longer call in triplets, then a big chord over low brass, with a kick
/// under the landing and a bell cascade above.
Track WheelJp() {
    Track t(1.95, false);
    const int call[6] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i) {
        Play(t, i * 0.075, 0.06, Note(call[i]), 0.3, kBrass);
    }
    const double landing = 0.45;
    Kick(t, landing, 0.5);
    for (int note : {48, 55, 60, 64, 67, 72, 76, 84}) {
        Play(t, landing, 1.2, Note(note), note < 60 ? 0.15 : 0.11, kBrass);
    }
    const int cascade[6] = {96, 91, 88, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        Play(t, landing + 0.06 + i * 0.11, 0.3, Note(cascade[i]), 0.07, kBell);
    }
    t.FadeTail(0.06);
    t.Normalise(0.9);
    return t;
}

/// Party time starting: a noise riser and a rising brass swell, then a hit (kick, crash, chord stab).
Track PartyTimeStart() {
    Track t(1.6, false);
    const double hit = 0.6;
    // The riser: noise through a band that sweeps up towards the hit, growing louder.
    Noise noise(0x7701u);
    BandPass band(400.0, 1.5);
    const size_t rise = Frames(hit);
    for (size_t i = 0; i < rise; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(rise);
        if (i % 64 == 0) {
            band.Tune(400.0 + 6000.0 * u * u, 1.5);
        }
        t.Add(0.0, i, 0.35 * u * u * band.Next(noise.Next()));
    }
    for (int i = 0; i < 4; ++i) {
        Play(t, i * 0.15, 0.13, Note(55 + 5 * i), 0.22, kBrass);
    }
    Kick(t, hit, 0.8);
    Crash(t, hit, 0.5, 0x7702u);
    for (int note : {57, 64, 69, 72, 76}) {
        Play(t, hit, 0.35, Note(note), 0.13, kBrass);
    }
    t.FadeTail(0.1);
    t.Normalise(0.85);
    return t;
}

// ---- WAV output -----------------------------------------------------------------------------------------

void PutU16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFFu));
    out.push_back(static_cast<char>((v >> 8) & 0xFFu));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFFu);
    PutU16(out, v >> 16);
}

/// 16-bit mono PCM; samples are clamped to [-1, 1] and rounded half away from zero.
std::string EncodeWav(const Track& track) {
    const std::vector<double>& buf = track.Samples();
    const auto dataBytes = static_cast<uint32_t>(buf.size() * 2);
    std::string out = "RIFF";
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, kRate);
    PutU32(out, kRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (double v : buf) {
        const double c = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
        const double scaled = c * 32767.0;
        const auto s = static_cast<int32_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
        PutU16(out, static_cast<uint32_t>(s) & 0xFFFFu);
    }
    return out;
}

struct Clip {
    const char* name;
    std::function<Track()> make;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const Clip clips[] = {{"background", Background},
                          {"click", Click},
                          {"cross", Cross},
                          {"drop", Drop},
                          {"dropIn", DropIn},
                          {"partyTimeBg", PartyTimeBg},
                          {"slot", Slot},
                          {"slotWin", SlotWin},
                          {"wheelJp", WheelJp},
                          {"wheelWin", WheelWin},
                          {"partyTimeStart", PartyTimeStart},
                          {"slotStop", SlotStop}};
    for (const Clip& clip : clips) {
        const std::string bytes = EncodeWav(clip.make());
        const std::filesystem::path file = dir / (std::string(clip.name) + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
    }
    return 0;
}
