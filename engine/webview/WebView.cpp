/*
 * Turns an address sent by a page into a path and named arguments, or into nothing plus a warning.
 * The text is cut at its separators first and the pieces are percent-decoded afterwards, so an
 * escaped '&' or '=' stays part of a name or value. One bad argument drops the whole message.
 */
#include "engine/webview/WebView.h"

#include "engine/base/Log.h"

#include <cctype>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // The cast matters because tolower is undefined for negative char values. 'B' becomes 'b' and
    // gives 11; -1 marks a character that is no hex digit.
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

/// Decodes each %XX once; nothing for a '%' not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" fails here, "%41" goes on and yields 4 * 16 +
        // 1 = 65, 'A'.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        // Skipping the digits keeps decoding to a single pass: "%2541" becomes "%41", not "A".
        i += 2;
    }
    return out;
}

std::optional<WebViewMessage> Malformed(std::string_view text, std::string_view why) {
    Log::Warning("dropping a web page's message \"" + Log::Excerpt(text) + "\": " + std::string(why));
    return std::nullopt;
}

} // namespace

std::optional<WebViewMessage> WebViewMessage::Parse(std::string_view text, std::string pageUrl) {
    const size_t colon = text.find(':');
    std::string scheme(text.substr(0, colon == std::string_view::npos ? 0 : colon));
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (colon == std::string_view::npos || scheme != kScheme || text.substr(colon + 1, 2) != "//") {
        return Malformed(text, "it is no " + std::string(kScheme) + ":// address");
    }
    std::string_view rest = text.substr(colon + 3);
    // The fragment goes first, so a '?' behind '#' starts no query.
    rest = rest.substr(0, rest.find('#'));
    const size_t question = rest.find('?');
    std::string_view path = rest.substr(0, question);
    // "updateAssets/" and "updateAssets" name the same path, and a path of slashes alone ends up
    // empty and is refused below.
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    WebViewMessage message;
    message.pageUrl = std::move(pageUrl);
    std::optional<std::string> decodedPath = PercentDecode(path);
    if (!decodedPath) {
        return Malformed(text, "its path has a bad % escape");
    }
    if (decodedPath->empty()) {
        return Malformed(text, "it names no path");
    }
    message.path = std::move(*decodedPath);
    std::string_view query =
        question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        // Doubled or trailing '&' are harmless: "a=1&&b=2" gives two arguments.
        if (pair.empty()) {
            continue;
        }
        // Only the first '=' splits, so "a=b=c" gives "a" the value "b=c".
        const size_t equals = pair.find('=');
        std::optional<std::string> key = PercentDecode(pair.substr(0, equals));
        std::optional<std::string> value =
            PercentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!key || !value) {
            return Malformed(text, "an argument has a bad % escape");
        }
        if (key->empty()) {
            return Malformed(text, "an argument has no name");
        }
        message.args.insert_or_assign(std::move(*key), std::move(*value));
    }
    return message;
}

} // namespace engine
