// Stored values outlive the build that wrote them and may be edited by hand. Each line of the input,
// "KEY=VALUE", puts one value into an in-memory store (an integer when VALUE is one, text otherwise);
// then the game reads back its balances, counters, offline credit and zodiac lists.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "game/state/GameSaveData.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
engine::Engine* sEngine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    sEngine = new engine::Engine(engine::EngineOptions{"", VELMOOR_SOURCE_ASSETS, 1, {}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SettingsStore& store = sEngine->Settings();
    store.DeleteAll();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        int number = 0;
        const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error == std::errc() && last == value.data() + value.size()) {
            store.SetInt(key, number);
        } else {
            store.SetString(key, value);
        }
    }
    GameSaveData& save = GameSaveData::Instance();
    for (const char* key : {"DollarAmount", "GCAmount", "LotteryAmount", "partytimeStartTotalCount"}) {
        GameSaveData::ReadCapped(store, key, GameSaveData::kMaxDollarAmount);
    }
    save.ReadPartyTimeLightCount();
    save.CheckOffineState();
    save.CreditOfflineBalls();
    save.RestoreZodiacCollect();
    return 0;
}
