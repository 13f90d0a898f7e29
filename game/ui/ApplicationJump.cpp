#include "game/ui/ApplicationJump.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "framework/core/AlgorTool.h"
#include "framework/sdk/CorvaneSDK.h"
#include "game/state/ConfigData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/SwitchBase64.h"

#include <nlohmann/json.hpp>

namespace {

constexpr size_t kPieceLength = 5;
constexpr size_t kFirstPiece = 5;
constexpr size_t kSecondPiece = 15;
/// Stands for the first piece while the second takes its places; Base64 never holds '$'.
constexpr const char* kPlaceholder = "$$$$$$$$";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return;
    }
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

ApplicationJump& ApplicationJump::Instance() {
    static ApplicationJump instance;
    return instance;
}

void ApplicationJump::SetApplicationJumpUrl() {
    const bool organic = Corvane::CorvaneSDK::isOrganic;
    bool platformPage = false;
    switch (GameData::platformSwitch) {
    case 1:
        platformPage = organic;
        break;
    case 2:
        platformPage = !organic;
        break;
    case 3:
    case 4:
        platformPage = true;
        break;
    default:
        break;
    }
    GameData::applicationJumpUrl = platformPage ? GameData::PlatformSwitchUrl : GameConstData::ExchangelUrl;
}

void ApplicationJump::JumpGameSwitch() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        engine::Log::Warning("ApplicationJump: no engine runs, the switch page is not opened");
        return;
    }
    engine->Service<engine::DeviceServices>().Get().OpenUrl(GameData::applicationJumpUrl + Data());
}

std::string ApplicationJump::Data() const {
    ConfigData& config = ConfigData::Instance();
    config.RedeemData();
    SwitchBase64 payload;
    payload.deviceId = GameData::deviceId;
    const int balances[] = {GameData::LotteryAmount, GameData::DollarAmount, GameData::GCAmount};
    for (int code = 0; code < 3; ++code) {
        payload.assets.push_back(
            Assets{code, balances[code], config.RedeemCount(code), config.RedeemCash(code)});
    }

    nlohmann::ordered_json json;
    json["deviceId"] = payload.deviceId;
    json["platform"] = payload.platform;
    json["appName"] = payload.appName;
    json["assets"] = nlohmann::ordered_json::array();
    for (const Assets& asset : payload.assets) {
        nlohmann::ordered_json entry;
        entry["code"] = asset.code;
        entry["value"] = asset.value;
        entry["targetValue"] = asset.targetValue;
        entry["award"] = asset.award;
        json["assets"].push_back(std::move(entry));
    }
    // Text that is not valid UTF-8 (a hand-edited device id) is replaced, not thrown over.
    const std::string text = json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return SwapPieces(Corvane::AlgorTool::EncodeBase64(text));
}

std::string ApplicationJump::SwapPieces(std::string text) {
    if (text.size() < kSecondPiece + kPieceLength) {
        return text;
    }
    const std::string first = text.substr(kFirstPiece, kPieceLength);
    const std::string second = text.substr(kSecondPiece, kPieceLength);
    ReplaceAll(text, first, kPlaceholder);
    ReplaceAll(text, second, first);
    ReplaceAll(text, kPlaceholder, second);
    return text;
}
