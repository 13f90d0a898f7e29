#pragma once

#include "framework/core/JsonSaver.h"
#include "framework/core/SaverCipher.h"

#include <memory>
#include <string_view>

namespace Corvane {

/// A JsonSaver whose file is the same JSON text encrypted: the 16-byte initialization vector, then the
/// text under AES-256-CBC with PKCS#7 padding, keyed from the deployment settings "saver.password" and
/// "saver.salt" (see SaverCipher). Without those settings nothing is written or read: each flush and load
/// logs the missing setting, and an existing file stays as it is.
template <typename T> class EncryptedJsonSaver : public JsonSaver<T> {
public:
    static constexpr int k_InitializationVectorLength = SaverCipher::k_InitializationVectorLength;
    static constexpr int k_KeyLength = SaverCipher::k_KeyLength;

    /// A saver of the file pName in the persistent data directory.
    explicit EncryptedJsonSaver(std::string_view pName) : JsonSaver<T>(pName) {}
    // Flushed here, while the streams are still the encrypting ones.
    ~EncryptedJsonSaver() override { this->Checker(); }

protected:
    std::unique_ptr<SaverWriteStream> GetWriteStream() override {
        return SaverCipher::OpenWrite(this->filename);
    }
    std::unique_ptr<SaverReadStream> GetReadStream() override {
        return SaverCipher::OpenRead(this->filename);
    }
};

} // namespace Corvane
