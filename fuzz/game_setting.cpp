// The shipped setting file ("setting.json") can be edited by whoever repacks the game. Its text goes
// through the settings reader, which takes the pairs of its "android" object in.
#include "engine/base/Log.h"
#include "framework/core/GameSetting.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Corvane::GameSetting::Clear();
    Corvane::GameSetting::Parse({reinterpret_cast<const char*>(data), size});
    return 0;
}
