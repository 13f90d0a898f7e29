#pragma once

#include <string>
#include <string_view>

namespace Corvane::Share {

/// Escaping of text for a web address.
class UrlEscape {
public:
    /// Percent-encodes every byte but the unreserved characters A-Z a-z 0-9 - . _ ~ (upper-case hex
    /// digits), so the result is safe in any part of an address, a query value included.
    static std::string Escape(std::string_view pText);
};

} // namespace Corvane::Share
