// velmoor-soundgen: synthesises the game's sound clips and writes them as WAV files.
//
//     velmoor-soundgen OUTPUT_DIR        (the shipped copies live in assets/AudioAssets)
//
// Every sample comes from plain floating-point arithmetic (no libm calls, whose last bits may differ
// between C libraries) and a fixed-seed noise generator, so a run reproduces the shipped files byte for
// byte; a test checks that they have not drifted from this program.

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
using toolmath::Sine;

using Buffer = std::vector<double>;

size_t Frames(double seconds) {
    return static_cast<size_t>(seconds * kRate + 0.5);
}

double Power(double base, int exponent) {
    double r = 1.0;
    for (int i = 0; i < exponent; ++i) {
        r *= base;
    }
    return r;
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

/// One tone: a pitch glide from f0 to f1 with harmonics, a short linear attack and a polynomial decay
/// (1 - u)^decay over its length. Samples past the end of the buffer wrap to its start, which keeps the
/// music loops seamless.
struct Tone {
    double start = 0.0;
    double length = 0.1;
    double f0 = 440.0;
    double f1 = 440.0;
    double amp = 0.3;
    int decay = 2;
    double attack = 0.004;
    std::vector<double> partials = {1.0};
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;
};

void Add(Buffer& buf, const Tone& tone) {
    const size_t first = Frames(tone.start);
    const size_t count = Frames(tone.length);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = static_cast<double>(i) / static_cast<double>(count);
        double f = tone.f0 + (tone.f1 - tone.f0) * u;
        if (tone.vibratoDepth > 0.0) {
            f *= 1.0 + tone.vibratoDepth * Sine(tone.vibratoHz * t);
        }
        phase += f / kRate;
        const double rise = t < tone.attack ? t / tone.attack : 1.0;
        const double env = rise * Power(1.0 - u, tone.decay);
        double s = 0.0;
        for (size_t k = 0; k < tone.partials.size(); ++k) {
            s += tone.partials[k] * Sine(phase * static_cast<double>(k + 1));
        }
        buf[(first + i) % buf.size()] += tone.amp * env * s;
    }
}

/// White noise from a fixed-seed xorshift generator with the same decay shape as a tone.
void AddNoise(Buffer& buf, double start, double length, double amp, int decay, uint32_t seed) {
    const size_t first = Frames(start);
    const size_t count = Frames(length);
    uint32_t state = seed;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        const double u = static_cast<double>(i) / static_cast<double>(count);
        buf[(first + i) % buf.size()] += amp * Power(1.0 - u, decay) * white;
    }
}

// ---- The clips ------------------------------------------------------------------------------------------

const std::vector<double> kWarm = {1.0, 0.35, 0.12};
const std::vector<double> kBell = {1.0, 0.0, 0.4, 0.0, 0.2};

/// Four bars of C, Am, F, G at 120 beats a minute: bass on the beats, an arpeggio in eighths.
Buffer Background() {
    Buffer b(Frames(4.0));
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 2; ++beat) {
            const double t = bar * 1.0 + beat * 0.5;
            Add(b, Tone{t, 0.48, Note(roots[bar]), Note(roots[bar]), 0.22, 2, 0.01, kWarm});
        }
        for (int step = 0; step < 4; ++step) {
            const int note = step == 3 ? chords[bar][1] + 12 : chords[bar][step];
            Add(b, Tone{bar * 1.0 + step * 0.25, 0.24, Note(note), Note(note), 0.12, 3, 0.005, kBell});
        }
    }
    return b;
}

/// The party-time loop: faster and brighter, sixteenth-note arpeggios over a kick on every half beat.
Buffer PartyTimeBg() {
    Buffer b(Frames(4.0));
    const int chords[4][4] = {{72, 76, 79, 84}, {69, 72, 76, 81}, {65, 69, 72, 77}, {67, 71, 74, 79}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int step = 0; step < 8; ++step) {
            const int note = chords[bar][step % 4];
            Add(b, Tone{bar * 1.0 + step * 0.125, 0.12, Note(note), Note(note), 0.11, 3, 0.003, kBell});
        }
        for (int kick = 0; kick < 4; ++kick) {
            Add(b, Tone{bar * 1.0 + kick * 0.25, 0.16, 130.0, 45.0, 0.35, 3, 0.002, {1.0}});
        }
        AddNoise(b, bar * 1.0 + 0.375, 0.06, 0.08, 4, 0xC0FFEEu + static_cast<uint32_t>(bar));
        AddNoise(b, bar * 1.0 + 0.875, 0.06, 0.08, 4, 0xBEEF01u + static_cast<uint32_t>(bar));
    }
    return b;
}

Buffer Click() {
    Buffer b(Frames(0.04));
    Add(b, Tone{0.0, 0.04, 2000.0, 1800.0, 0.45, 3, 0.001, {1.0}});
    AddNoise(b, 0.0, 0.004, 0.2, 2, 0x1234u);
    return b;
}

Buffer Cross() {
    Buffer b(Frames(0.09));
    Add(b, Tone{0.0, 0.09, 900.0, 1500.0, 0.4, 2, 0.003, {1.0, 0.25}});
    return b;
}

Buffer Drop() {
    Buffer b(Frames(0.18));
    Add(b, Tone{0.0, 0.18, 220.0, 80.0, 0.6, 2, 0.002, {1.0, 0.3}});
    AddNoise(b, 0.0, 0.03, 0.15, 3, 0x5151u);
    return b;
}

Buffer DropIn() {
    Buffer b(Frames(0.45));
    const int notes[3] = {88, 91, 96};
    for (int i = 0; i < 3; ++i) {
        Add(b, Tone{i * 0.1, 0.45 - i * 0.1, Note(notes[i]), Note(notes[i]), 0.22, 2, 0.003, kBell});
    }
    return b;
}

/// The reels starting: a run of ticks rising in pitch.
Buffer Slot() {
    Buffer b(Frames(0.7));
    for (int i = 0; i < 14; ++i) {
        const double f = 600.0 + 40.0 * i;
        Add(b, Tone{i * 0.05, 0.035, f, f, 0.3, 3, 0.001, {1.0, 0.5}});
        AddNoise(b, i * 0.05, 0.01, 0.1, 2, 0x7000u + static_cast<uint32_t>(i));
    }
    return b;
}

Buffer SlotWin() {
    Buffer b(Frames(1.0));
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Add(b, Tone{i * 0.12, 1.0 - i * 0.12, Note(notes[i]), Note(notes[i]), 0.16, 2, 0.004, kBell});
    }
    return b;
}

/// The jackpot fanfare: a rising call, then a held chord with vibrato.
Buffer WheelJp() {
    Buffer b(Frames(1.4));
    const int call[4] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) {
        Add(b, Tone{i * 0.13, 0.13, Note(call[i]), Note(call[i]), 0.2, 1, 0.004, kWarm});
    }
    for (int note : {72, 76, 79, 84}) {
        Tone held{0.52, 0.88, Note(note), Note(note), 0.12, 2, 0.02, kWarm};
        held.vibratoHz = 6.0;
        held.vibratoDepth = 0.006;
        Add(b, held);
    }
    return b;
}

Buffer WheelWin() {
    Buffer b(Frames(0.8));
    Add(b, Tone{0.0, 0.8, Note(88), Note(88), 0.25, 2, 0.003, kBell});
    Add(b, Tone{0.15, 0.65, Note(95), Note(95), 0.22, 2, 0.003, kBell});
    return b;
}

Buffer PartyTimeStart() {
    Buffer b(Frames(1.2));
    Add(b, Tone{0.0, 0.6, 300.0, 1200.0, 0.25, 1, 0.02, kWarm});
    for (int note : {72, 76, 79}) {
        Add(b, Tone{0.55, 0.65, Note(note), Note(note), 0.15, 2, 0.005, kBell});
    }
    return b;
}

Buffer SlotStop() {
    Buffer b(Frames(0.12));
    Add(b, Tone{0.0, 0.12, 180.0, 140.0, 0.55, 4, 0.001, {1.0, 0.2}});
    AddNoise(b, 0.0, 0.02, 0.2, 3, 0x9999u);
    return b;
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
std::string EncodeWav(const Buffer& buf) {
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
    std::function<Buffer()> make;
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
