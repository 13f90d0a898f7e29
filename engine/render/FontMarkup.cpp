/*
 * Turns tagged UTF-8 text into runs of a single style, or removes the tags from it. Parse and
 * Strip both ask TagLength at each position whether a tag starts there, so they agree on what
 * counts as markup. In Parse a recognised tag closes the current run and updates the Style, from
 * which the next run takes its look; anything else is decoded into the open run.
 */
#include "engine/render/FontMarkup.h"

#include "engine/base/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {
namespace {

// Digits with at most one dot and at least one digit: "12", ".5" and "12." pass, while ".", "-3"
// and "1e3" fail, so a size tag cannot carry a sign.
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
    // Any word made of letters passes; whether it names a real colour is not checked here.
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// Matching is exact and case-sensitive, so "B" or "size= 20" is left in the text as written.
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

/// The length of the rich tag starting at `i` ('<' to '>'), or 0 when no tag starts there.
size_t TagLength(std::string_view text, size_t i) {
    if (text[i] != '<') {
        return 0;
    }
    // The nearest '>' ends the candidate. In "<<b>" the first '<' yields "<b", which is no tag, so
    // it stays text and the tag is found one character later.
    const size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos || !IsRichTag(text.substr(i + 1, close - i - 1))) {
        return 0;
    }
    return close - i + 1;
}

/// The style the open tags give, innermost last.
struct Style {
    // Parse puts the text's own size at the bottom and Apply never pops it, so back() is valid.
    // The colour stack may be empty.
    std::vector<float> sizes;
    std::vector<std::string> colors;
    int bold = 0;
    int italic = 0;

    // Each kind of tag is tracked separately, so closing tags need not nest, and a closing tag
    // without an opener changes nothing.
    void Apply(std::string_view tag) {
        if (tag == "b") {
            ++bold;
        } else if (tag == "/b") {
            bold = std::max(bold - 1, 0);
        } else if (tag == "i") {
            ++italic;
        } else if (tag == "/i") {
            italic = std::max(italic - 1, 0);
        } else if (tag == "/size") {
            if (sizes.size() > 1) {
                sizes.pop_back();
            }
        } else if (tag == "/color") {
            if (!colors.empty()) {
                colors.pop_back();
            }
        } else if (tag.starts_with("size=")) {
            const std::string_view value = tag.substr(5);
            float size = 0.0f;
            std::from_chars(value.data(), value.data() + value.size(), size);
            sizes.push_back(size);
        } else if (tag.starts_with("color=")) {
            colors.emplace_back(tag.substr(6));
        }
    }
};

} // namespace

std::vector<FontRun> FontMarkup::Parse(std::string_view text, float size, bool richText) {
    Style style;
    style.sizes.push_back(size);
    std::vector<FontRun> runs;
    FontRun run;
    const auto styled = [&] {
        FontRun next;
        next.size = style.sizes.back();
        next.bold = style.bold > 0;
        next.italic = style.italic > 0;
        next.color = style.colors.empty() ? std::string() : style.colors.back();
        return next;
    };
    // An empty run is kept only when it ends a line, so blank lines survive with their size. The
    // run is moved from here, so it must be assigned anew before more text is added.
    const auto flush = [&](bool endsLine) {
        if (!run.text.empty() || endsLine) {
            run.endsLine = endsLine;
            runs.push_back(std::move(run));
        }
    };
    run = styled();
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t tag = richText ? TagLength(text, i) : 0; tag > 0) {
            flush(false);
            style.Apply(text.substr(i + 1, tag - 2));
            // A run copies its style when it opens, so this has to follow Apply.
            run = styled();
            i += tag;
            continue;
        }
        // Next must advance i, since nothing else on this path does.
        const char32_t cp = Utf8::Next(text, i);
        if (cp == U'\n') {
            flush(true);
            run = styled();
        } else {
            run.text += cp;
        }
    }
    flush(false);
    return runs;
}

std::string FontMarkup::Strip(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t tag = TagLength(text, i); tag > 0) {
            i += tag;
            continue;
        }
        // Copying byte by byte keeps UTF-8 intact, because '<' never occurs inside a multi-byte
        // sequence.
        out += text[i];
        ++i;
    }
    return out;
}

bool FontMarkup::IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFD);
}

} // namespace engine
