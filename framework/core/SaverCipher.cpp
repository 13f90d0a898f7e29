/*
 * Turns two deployment settings into a key and runs a record's text through OpenSSL with it. On
 * writing, the constructor puts the initialization vector at the head of the file, Write appends
 * cipher text as blocks fill up, and Close adds the padded last block before committing; a stream
 * dropped without Close leaves the record as it was. On reading, the key is derived when the
 * stream is made, but the file is read and decrypted as a whole in ReadToEnd.
 */
#include "framework/core/SaverCipher.h"

#include "engine/core/DeploymentSettings.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Corvane {
namespace {

using Key = std::array<unsigned char, SaverCipher::k_KeyLength>;
using Iv = std::array<unsigned char, SaverCipher::k_InitializationVectorLength>;

// Wiped when it goes, so the key does not linger in freed memory.
struct SecretKey {
    Key bytes{};
    SecretKey() = default;
    // A copy would be one more place to wipe, so the key is handed on by reference.
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Lets unique_ptr free the context on every way out, exceptions included.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

[[noreturn]] void SecretError(std::string_view setting, std::string_view problem) {
    throw std::runtime_error("EncryptedJsonSaver: the deployment setting \"" + std::string(setting) + "\" " +
                             std::string(problem) + "; encrypted records are neither written nor read");
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Fills the caller's key in place, which leaves no second copy of it here, or throws. Both
// settings are checked in full before the derivation starts.
void DeriveKey(SecretKey& key) {
    const engine::DeploymentSettings& settings = engine::DeploymentSettings::Instance();
    const std::optional<std::string> password = settings.Find(SaverCipher::kPasswordSetting);
    if (!password || password->empty()) {
        SecretError(SaverCipher::kPasswordSetting, "is not set");
    }
    bool ascii = true;
    for (char c : *password) {
        // The casts matter where char is signed. Space (0x20) to tilde (0x7E) pass; a tab or any
        // byte of a non-ASCII letter fails.
        ascii = ascii && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    }
    if (!ascii || password->size() < SaverCipher::kMinPasswordLength) {
        SecretError(SaverCipher::kPasswordSetting, "must be at least 17 printable ASCII characters");
    }
    const std::optional<std::string> saltText = settings.Find(SaverCipher::kSaltSetting);
    if (!saltText || saltText->empty()) {
        SecretError(SaverCipher::kSaltSetting, "is not set");
    }
    std::array<unsigned char, 32> salt{};
    bool hex = saltText->size() == salt.size() * 2;
    // The length was tested first, so both indexes stay inside the text, and the loop ends at the
    // first bad pair: "4f" gives 4 * 16 + 15 = 79, while "4g" makes low -1 and clears hex.
    for (std::size_t i = 0; hex && i < salt.size(); ++i) {
        const int high = HexDigit((*saltText)[2 * i]);
        const int low = HexDigit((*saltText)[2 * i + 1]);
        hex = high >= 0 && low >= 0;
        salt[i] = static_cast<unsigned char>(high * 16 + low);
    }
    if (!hex) {
        SecretError(SaverCipher::kSaltSetting, "must be 32 bytes written as 64 hexadecimal digits");
    }
    const int ok = PKCS5_PBKDF2_HMAC_SHA1(password->data(), static_cast<int>(password->size()), salt.data(),
                                          static_cast<int>(salt.size()), SaverCipher::kIterations,
                                          static_cast<int>(key.bytes.size()), key.bytes.data());
    // Wiped before the result is tested, so that the failure path wipes it too.
    OPENSSL_cleanse(salt.data(), salt.size());
    if (ok != 1) {
        throw std::runtime_error("EncryptedJsonSaver: key derivation failed");
    }
}

CipherContext NewContext() {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (context == nullptr) {
        throw std::runtime_error("EncryptedJsonSaver: cannot make a cipher context");
    }
    return context;
}

// One cipher context spans all Write calls, so for a given vector the file's bytes do not depend
// on how the text is split among the calls.
class AesWriteStream : public SaverWriteStream {
public:
    // The base class has already made the temporary file when the context is created and this body
    // runs. A throw from either still runs the base destructor, which removes that file.
    AesWriteStream(const std::string& path, const SecretKey& key)
        : SaverWriteStream(path), mContext(NewContext()) {
        Iv iv{};
        if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
            throw std::runtime_error("EncryptedJsonSaver: no random initialization vector for " + path);
        }
        if (EVP_EncryptInit_ex(mContext.get(), EVP_aes_256_cbc(), nullptr, key.bytes.data(), iv.data()) !=
            1) {
            throw std::runtime_error("EncryptedJsonSaver: cannot start the cipher for " + path);
        }
        // Must come before any cipher text, since AesReadStream takes the first 16 bytes of the
        // file as the vector.
        WriteBytes(iv.data(), iv.size());
    }

    void Write(std::string_view text) override {
        // The cipher holds back up to 15 bytes of an unfinished block, so a call can yield more
        // than it was given: 15 held bytes and 1 new one give 16. It can also yield nothing.
        std::vector<unsigned char> out(text.size() + SaverCipher::k_InitializationVectorLength);
        int produced = 0;
        if (EVP_EncryptUpdate(mContext.get(), out.data(), &produced,
                              reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<int>(text.size())) != 1) {
            throw std::runtime_error("EncryptedJsonSaver: encryption failed for " + Path());
        }
        WriteBytes(out.data(), static_cast<std::size_t>(produced));
    }

    // The final step yields one whole block, even for empty text: 20 bytes of text give 16 from
    // Write and 16 here, 4 of text and 12 of padding. Without that block the file would not
    // decrypt.
    void Close() override {
        std::array<unsigned char, SaverCipher::k_InitializationVectorLength> last{};
        int produced = 0;
        if (EVP_EncryptFinal_ex(mContext.get(), last.data(), &produced) != 1) {
            throw std::runtime_error("EncryptedJsonSaver: encryption failed for " + Path());
        }
        WriteBytes(last.data(), static_cast<std::size_t>(produced));
        Commit();
    }

private:
    CipherContext mContext;
};

class AesReadStream : public SaverReadStream {
public:
    // The base constructor only stores the path, so a bad setting throws before the file is
    // opened.
    explicit AesReadStream(const std::string& path) : SaverReadStream(path) { DeriveKey(mKey); }

    std::string ReadToEnd() override {
        const std::string bytes = ReadAllBytes();
        const std::size_t ivLength = SaverCipher::k_InitializationVectorLength;
        // A file of exactly 16 bytes passes this test but fails to decrypt below, because even
        // empty text is stored with a padding block.
        if (bytes.size() < ivLength) {
            throw std::runtime_error("EncryptedJsonSaver: " + Path() +
                                     " is shorter than its initialization vector");
        }
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        CipherContext context = NewContext();
        std::string text(bytes.size(), '\0'); // room for the whole cipher text plus a block
        int produced = 0;
        int last = 0;
        auto* out = reinterpret_cast<unsigned char*>(text.data());
        // The chain stops at the first failure, so the final step writes behind the decrypted text
        // only when produced has been set.
        const bool ok =
            EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, mKey.bytes.data(), data) == 1 &&
            EVP_DecryptUpdate(context.get(), out, &produced, data + ivLength,
                              static_cast<int>(bytes.size() - ivLength)) == 1 &&
            EVP_DecryptFinal_ex(context.get(), out + produced, &last) == 1;
        if (!ok) {
            throw std::runtime_error(
                "EncryptedJsonSaver: " + Path() +
                " does not decrypt (damaged, or written under another password or salt)");
        }
        // Cuts off the unused room: a 20-byte text is stored in 48 bytes, and here 16 + 4 leaves
        // 20.
        text.resize(static_cast<std::size_t>(produced + last));
        return text;
    }

private:
    SecretKey mKey;
};

} // namespace

std::unique_ptr<SaverWriteStream> SaverCipher::OpenWrite(const std::string& path) {
    SecretKey key;
    // The cipher context takes what it needs from the key during construction, so this one can be
    // wiped on return.
    DeriveKey(key); // before the file is touched
    return std::make_unique<AesWriteStream>(path, key);
}

std::unique_ptr<SaverReadStream> SaverCipher::OpenRead(const std::string& path) {
    return std::make_unique<AesReadStream>(path);
}

} // namespace Corvane
