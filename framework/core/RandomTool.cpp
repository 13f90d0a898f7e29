/*
 * Takes 16 bytes from OpenSSL, or from std::random_device when that fails, stamps the version and
 * variant bits into them and writes them out as hexadecimal text.
 */
#include "framework/core/RandomTool.h"

#include "framework/core/TLogger.h"

#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <random>

namespace Corvane {

std::string RandomTool::RandomGUID() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // The identifier must still be unique; the kernel's generator is the next best source.
        TLogger::Error("RandomGUID: OpenSSL's random source failed; using the system random device");
        std::random_device device;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(device());
        }
    }
    // Six bits are fixed, which leaves 122 random ones: 0xAB becomes 0x4B here, and 0xFF becomes
    // 0xBF in the next line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes make groups of 8, 4, 4, 4 and 12 digits, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace Corvane
