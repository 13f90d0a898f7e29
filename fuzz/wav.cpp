// Sound files are read as they lie in the assets folder, which a player or a broken update may change.
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AudioClip::FromWav("fuzz", {reinterpret_cast<const char*>(data), size});
    return 0;
}
