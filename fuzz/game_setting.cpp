// The shipped setting file ("setting.json") can be edited by whoever repacks the game. Its text goes
// through the settings reader, then every setting the game reads is looked up.
#include "engine/base/Log.h"
#include "framework/core/GameSetting.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Corvane::GameSetting;
    GameSetting::Clear();
    GameSetting::Parse({reinterpret_cast<const char*>(data), size});
    for (const std::string& value :
         {GameSetting::version(), GameSetting::codeVersion(), GameSetting::gameId(), GameSetting::appKey(),
          GameSetting::hallVersion(), GameSetting::subGameId(), GameSetting::subGameVersion(),
          GameSetting::serverApi()}) {
        (void)value;
    }
    return 0;
}
