/*
 * Percent-encodes text in one pass over its bytes, without regard to characters of several bytes,
 * which become one escape per byte.
 */
#include "framework/share/UrlEscape.h"

namespace Corvane::Share {

std::string UrlEscape::Escape(std::string_view pText) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(pText.size());
    for (const char c : pText) {
        // A plain char may be negative, which would spoil the shift and the table index below.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            escaped += c;
        } else {
            // The high four bits give the first digit, the low four the second: '+' is 0x2B and
            // becomes "%2B".
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

} // namespace Corvane::Share
