#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

/// A RIFF chunk: id, little-endian size, body and the pad byte of an odd size.
inline std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    PutLe(out, static_cast<uint32_t>(body.size()), 4);
    out += body;
    if (body.size() % 2 != 0) {
        out.push_back('\0');
    }
    return out;
}

/// A chunk whose size field claims `declared` bytes whatever the body holds (a damaged file).
inline std::string ChunkClaiming(const std::string& id, uint32_t declared, const std::string& body) {
    std::string out = id;
    PutLe(out, declared, 4);
    return out + body;
}

inline std::string FormatChunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string body;
    PutLe(body, format, 2);
    PutLe(body, channels, 2);
    PutLe(body, rate, 4);
    PutLe(body, rate * channels * bits / 8, 4);
    PutLe(body, channels * bits / 8, 2);
    PutLe(body, bits, 2);
    return Chunk("fmt ", body);
}

inline std::string SampleBytes(const std::vector<int16_t>& samples) {
    std::string body;
    for (int16_t s : samples) {
        PutLe(body, static_cast<uint16_t>(s), 2);
    }
    return body;
}

/// 8-bit PCM bytes (unsigned, 128 is silence) of `count` samples all of `value`.
inline std::string Samples8(size_t count, uint8_t value) {
    return std::string(count, static_cast<char>(value));
}

/// 32-bit float bytes of `count` samples all of `value`.
inline std::string SamplesFloat(size_t count, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string body;
    for (size_t i = 0; i < count; ++i) {
        PutLe(body, bits, 4);
    }
    return body;
}

/// A WAV file made of the given chunks after the RIFF/WAVE header.
inline std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    PutLe(out, static_cast<uint32_t>(4 + chunks.size()), 4);
    return out + "WAVE" + chunks;
}

/// A 16-bit PCM WAV file of interleaved samples.
inline std::string PcmWav(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    return Riff(FormatChunk(1, channels, rate, 16) + Chunk("data", SampleBytes(samples)));
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace testsupport
