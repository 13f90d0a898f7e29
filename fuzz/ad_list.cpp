// The self-served advert list comes from the file server; its entries name files of the advert cache.
#include "engine/base/Log.h"
#include "framework/sdk/AdAllData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto list = Corvane::Internal::AdAllData::Parse({reinterpret_cast<const char*>(data), size});
    if (!list) {
        return 0;
    }
    for (const auto& ad : list->allAds) {
        // A kept entry must never name a file outside the cache.
        if (!Corvane::Internal::AdUrlData::IsPlainFileName(ad.VideoFileName()) ||
            !Corvane::Internal::AdUrlData::IsPlainFileName(ad.IconFileName())) {
            std::abort();
        }
    }
    return 0;
}
