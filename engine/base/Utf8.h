#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// The one UTF-8 decoder of the program (RFC 3629: no overlong forms, no surrogates, nothing above
/// U+10FFFF). On text that breaks those rules every function is still defined: each byte that does not
/// begin a well-formed sequence is one character of its own, decoded as U+FFFD.
class Utf8 {
public:
    /// What a malformed byte decodes to.
    static constexpr char32_t kReplacement = 0xFFFD;

    /// Decodes the character at byte `i` (below text.size()) and moves `i` past it: past the whole
    /// sequence when it is well-formed, else past one byte, returning kReplacement.
    static char32_t Next(std::string_view text, size_t& i);
    /// True when all of `text` is well-formed.
    static bool IsValid(std::string_view text);
    /// The number of characters in `text`.
    static size_t Length(std::string_view text);
    /// The byte length of the first `count` characters of `text` (all of it when it has fewer).
    static size_t PrefixBytes(std::string_view text, size_t count);
    /// The byte where the character holding byte `i` begins; text.size() for `i` at or past the end.
    static size_t CharacterStart(std::string_view text, size_t i);
};

} // namespace engine
