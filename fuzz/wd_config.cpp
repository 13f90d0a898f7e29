// The platform API's configuration answer names the advert units. Its text goes through the answer's
// reader; units it keeps must be the complete JSON object the advert layer reads back.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "framework/core/PersistHelper.h"
#include "framework/share/WdApi.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

engine::Engine* sEngine = nullptr;

// The length of a member's text as the reader judges it; 0 when absent.
std::size_t TextLength(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return 0;
    }
    return it->is_string() ? it->get<std::string>().size() : it->dump().size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    sEngine = new engine::Engine(engine::EngineOptions{"", VELMOOR_SOURCE_ASSETS, 1, {}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Corvane::PersistHelper;
    using Corvane::Share::WdApi;
    PersistHelper::Delete(WdApi::kAdKeySetting);
    WdApi::ReadConfig(std::string(reinterpret_cast<const char*>(data), size));
    const std::string stored = PersistHelper::GetString(WdApi::kAdKeySetting);
    if (stored.empty()) {
        return 0;
    }
    const nlohmann::json units = nlohmann::json::parse(stored, nullptr, false);
    if (units.is_discarded() || !units.is_object() || TextLength(units, "reward") < 6 ||
        TextLength(units, "inter") < 6) {
        std::fprintf(stderr, "wd_config: incomplete advert units were stored\n");
        std::abort();
    }
    return 0;
}
