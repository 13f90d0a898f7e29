// The framework's record files are read back from the data directory, where damage or a hand edit may
// have changed them. The first byte picks how the rest reaches the record's reader: as a JSON file, as
// the raw bytes of an encrypted file, or as the text inside a correctly encrypted one.
#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "framework/core/EncryptedJsonSaver.h"
#include "framework/core/JsonSaver.h"
#include "framework/core/PlayerData.h"
#include "framework/core/SaverCipher.h"
#include "framework/core/SaverStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {
engine::Engine* sEngine = nullptr;
std::string sRecordPath;
constexpr std::string_view kRecord = "fuzz-record";

void WriteFile(std::string_view bytes) {
    std::ofstream out(sRecordPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    char dir[] = "/tmp/velmoor-fuzz-saver-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        std::abort();
    }
    // A key of this harness only: the records it reads are its own.
    engine::DeploymentSettings::Instance().Set("saver.password", "fuzz-only-password");
    engine::DeploymentSettings::Instance().Set("saver.salt", std::string(64, 'a'));
    sEngine = new engine::Engine(engine::EngineOptions{dir, VELMOOR_SOURCE_ASSETS, 1, {}});
    sRecordPath = sEngine->DataDir() + "/" + std::string(kRecord);
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(sRecordPath).parent_path()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Corvane::PlayerData record;
    switch (data[0] % 3) {
    case 0: {
        WriteFile(bytes);
        Corvane::JsonSaver<Corvane::PlayerData> saver(kRecord);
        saver.Load(record);
        break;
    }
    case 1: {
        WriteFile(bytes);
        Corvane::EncryptedJsonSaver<Corvane::PlayerData> saver(kRecord);
        saver.Load(record);
        break;
    }
    default: {
        auto stream = Corvane::SaverCipher::OpenWrite(sRecordPath);
        stream->Write(bytes);
        stream->Close();
        Corvane::EncryptedJsonSaver<Corvane::PlayerData> saver(kRecord);
        saver.Load(record);
        break;
    }
    }
    return 0;
}
