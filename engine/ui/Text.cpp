#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool IsNumber(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    bool digit = false;
    bool dot = false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            digit = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool IsColorValue(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    if (s.front() == '#') {
        const std::string_view hex = s.substr(1);
        return (hex.size() == 6 || hex.size() == 8) && std::all_of(hex.begin(), hex.end(), [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) != 0;
               });
    }
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

bool IsRichTag(std::string_view tag) {
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" || tag == "/color") {
        return true;
    }
    if (tag.starts_with("size=")) {
        return IsNumber(tag.substr(5));
    }
    if (tag.starts_with("color=")) {
        return IsColorValue(tag.substr(6));
    }
    return false;
}

/// Decodes one UTF-8 sequence at `i` and advances past it; a malformed byte counts as one character.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return lead;
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFD);
}

} // namespace

Vector2 TextAnchorFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && IsRichTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

std::string Text::PlainText() const {
    return mRichText ? StripRichText(mText) : mText;
}

float Text::PreferredWidth() const {
    const std::string plain = PlainText();
    const float em = static_cast<float>(std::max(mFontSize, 0));
    float widest = 0.0f;
    float line = 0.0f;
    size_t i = 0;
    while (i < plain.size()) {
        const char32_t cp = NextCodePoint(plain, i);
        if (cp == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            continue;
        }
        line += IsWide(cp) ? em : em * 0.5f;
    }
    return std::max(widest, line);
}

} // namespace engine
