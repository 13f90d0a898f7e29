// Picture downloads (advert icons, avatars) reach the PNG decoder as they come off the network.
#include "engine/base/Log.h"
#include "engine/render/PngDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PngDecoder::Decode({data, size});
    return 0;
}
