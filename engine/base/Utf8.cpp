#include "engine/base/Utf8.h"

namespace engine {

char32_t Utf8::Next(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The second byte's range is narrower after some leads: that is where overlong forms, surrogates and
    // code points above U+10FFFF would start.
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || text.size() - i < length) {
        ++i;
        return kReplacement;
    }
    char32_t cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += length;
    return cp;
}

bool Utf8::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        // U+FFFD written out is valid; only a one-byte step to it marks a malformed byte.
        if (Next(text, i) == kReplacement && i == at + 1) {
            return false;
        }
    }
    return true;
}

size_t Utf8::Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        Next(text, i);
    }
    return count;
}

size_t Utf8::PrefixBytes(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t seen = 0; seen < count && i < text.size(); ++seen) {
        Next(text, i);
    }
    return i;
}

size_t Utf8::CharacterStart(std::string_view text, size_t i) {
    if (i >= text.size()) {
        return text.size();
    }
    // Only the beginning of the text is sure to be a boundary: a continuation byte may belong to the
    // sequence before it or stand alone as a malformed character, which the bytes before it decide.
    size_t start = 0;
    for (size_t at = 0; at <= i;) {
        start = at;
        Next(text, at);
    }
    return start;
}

} // namespace engine
