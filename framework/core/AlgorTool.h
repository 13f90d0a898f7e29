#pragma once

#include <string>

namespace Corvane {

/// Hashes and encodings of text (the bytes of a std::string, UTF-8 by convention).
class AlgorTool {
public:
    /// MD5 of the bytes as 32 lower-case hexadecimal digits; "" (and an error line) if hashing fails.
    static std::string Md5(const std::string& source);
    /// Standard Base64 (with padding) of the bytes; pCode unchanged (and an error line) on failure.
    static std::string EncodeBase64(const std::string& pCode);
};

} // namespace Corvane
