/*
 * Keeps one shared record of the player's identity and balances and writes it as JSON. GetData
 * fills in the device id before handing the record out, taking it from the installed source or
 * else from the engine's device.
 */
#include "framework/share/MarketData.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "framework/core/TLogger.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Corvane::Share {

MarketData MarketData::sInstance;
const std::vector<PlayerAsset> MarketData::empty = {
    PlayerAsset(PlayerAssetCode::Token, 0, 0, 0),
    PlayerAsset(PlayerAssetCode::Coin, 0, 0, 0),
};

MarketData& MarketData::GetData() {
    // An empty result is not treated as final, so the next call reads again. Once an id is stored,
    // a source set later no longer changes it.
    if (sInstance.deviceId.empty()) {
        sInstance.deviceId = ReadDeviceId();
    }
    return sInstance;
}

void MarketData::SetDeviceIdSource(DeviceIdSource pSource) {
    sDeviceIdSource = std::move(pSource);
}

std::string MarketData::ReadDeviceId() {
    // An installed source decides alone: if it returns "", the engine's device is not asked.
    if (sDeviceIdSource) {
        return sDeviceIdSource();
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        TLogger::Warning("MarketData: no device to read the device id from");
        return "";
    }
    return engine->Service<engine::DeviceServices>().Get().UniqueDeviceId();
}

std::string MarketData::ToJson() const {
    // The ordered variant keeps members in the order they are inserted; plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PlayerAsset& asset : assets) {
        list.push_back({{"code", asset.code},
                        {"value", asset.value},
                        {"reward", asset.reward},
                        {"targetValue", asset.targetValue}});
    }
    const nlohmann::ordered_json record = {{"deviceId", deviceId},
                                           {"platform", platform},
                                           {"appName", appName},
                                           {"redeemType", redeemType},
                                           {"assets", std::move(list)}};
    // The replace handler matters here because dump would otherwise throw on invalid UTF-8.
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace Corvane::Share
