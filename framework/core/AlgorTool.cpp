/*
 * Turns the bytes of a string into hexadecimal MD5 or Base64 through OpenSSL's EVP functions.
 * Neither conversion keeps state between calls. A failure is logged and shows only in the return
 * value: the hash comes back empty, the encoder hands back its input unencoded.
 */
#include "framework/core/AlgorTool.h"

#include "framework/core/TLogger.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>

namespace Corvane {
namespace {
std::string OpenSslError() {
    // Takes the oldest entry off this thread's OpenSSL error queue, so a second call reports the
    // next one; 0 means the queue was empty.
    const unsigned long code = ERR_get_error();
    if (code == 0) {
        return "unknown OpenSSL error";
    }
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof(buffer));
    return buffer;
}
} // namespace

std::string AlgorTool::Md5(const std::string& source) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(source.data(), source.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        TLogger::Error("Md5Error " + OpenSslError());
        return "";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: the byte 0x3A becomes "3a".
        text.push_back(kDigits[digest[i] >> 4]);
        text.push_back(kDigits[digest[i] & 0x0F]);
    }
    return text;
}

std::string AlgorTool::EncodeBase64(const std::string& pCode) {
    // EVP_EncodeBlock counts in int; 4 output bytes per 3 input bytes must fit.
    if (pCode.size() > static_cast<std::size_t>(INT_MAX) / 4 * 3) {
        TLogger::Error("Base64Error the text is too long to encode");
        return pCode;
    }
    // The extra byte holds the terminating NUL that EVP_EncodeBlock writes: 4 input bytes need 4 *
    // 2 + 1 = 9, and the resize below cuts the string back to 8.
    std::string encoded(4 * ((pCode.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(pCode.data()), static_cast<int>(pCode.size()));
    if (written < 0) {
        TLogger::Error("Base64Error " + OpenSslError());
        return pCode;
    }
    encoded.resize(static_cast<std::size_t>(written));
    return encoded;
}

} // namespace Corvane
