#pragma once

#include "framework/core/SaverStream.h"

#include <memory>
#include <string>
#include <string_view>

namespace Corvane {

/// The encrypted record format: a 16-byte initialization vector, fresh from a cryptographically strong
/// generator at every write, then the UTF-8 text under AES-256 in CBC mode with PKCS#7 padding. The key
/// is PBKDF2 with HMAC-SHA1 over the password's ASCII bytes and the salt, 1000 iterations.
///
/// Password and salt are deployment secrets read at every open: "saver.password" (at least 17 ASCII
/// characters) and "saver.salt" (32 bytes as 64 hexadecimal digits). A file can only be read with the pair
/// it was written under. A missing or malformed secret makes the open throw std::runtime_error naming the
/// setting, before any file is touched: no record is written or read under a weak key.
class SaverCipher {
public:
    static constexpr int k_InitializationVectorLength = 16;
    static constexpr int k_KeyLength = 32;
    static constexpr int kIterations = 1000;
    static constexpr std::string_view kPasswordSetting = "saver.password";
    static constexpr std::string_view kSaltSetting = "saver.salt";
    static constexpr std::size_t kMinPasswordLength = 17;

    /// A stream that encrypts what is written into the file at `path`.
    static std::unique_ptr<SaverWriteStream> OpenWrite(const std::string& path);
    /// A stream that decrypts the file at `path`; its ReadToEnd throws when the file is shorter than the
    /// initialization vector or does not decrypt (damaged, or written under another password or salt).
    static std::unique_ptr<SaverReadStream> OpenRead(const std::string& path);
};

} // namespace Corvane
