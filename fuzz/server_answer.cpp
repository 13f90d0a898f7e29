// Every answer of the game server goes through the envelope and one of its payload readers. The first byte
// picks the request whose answer the rest is read as.
#include "engine/base/Log.h"
#include "game/net/HttpResponseData.h"
#include "game/net/ServerPayloads.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 4) {
    case 0:
        DecodeResponse<InitLoginCallBack>(text, error);
        break;
    case 1:
        DecodeResponse<std::vector<ActivityData>>(text, error);
        break;
    case 2:
        DecodeResponse<LotteryCallBack>(text, error);
        break;
    default:
        DecodeResponse<MarqueeCallBack>(text, error);
        break;
    }
    return 0;
}
