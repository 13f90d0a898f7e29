#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Text placed in HTML or SVG written by the program's reports.
class HtmlText {
public:
    /// `text` with <, >, & and " replaced by their entities: safe as element content and inside a
    /// double-quoted attribute.
    static std::string Escape(std::string_view text);
};

} // namespace engine
