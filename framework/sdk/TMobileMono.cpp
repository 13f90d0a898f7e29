#include "framework/sdk/TMobileMono.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/NativeAndroidServices.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameConst.h"
#include "framework/core/TLogger.h"
#include "framework/core/TransUtil.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/PluginCmd.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

namespace Corvane {

namespace {

/// The message as a JSON object; the unreadable message {"cmd": 0, "result": ""} for anything else.
nlohmann::json GetData(const std::string& pMsg) {
    nlohmann::json data = nlohmann::json::parse(pMsg, nullptr, false);
    if (data.is_discarded()) {
        TLogger::Error("TT____Parse OC/Android Data ERROR " + pMsg);
    }
    if (!data.is_object()) {
        data = {{"cmd", static_cast<int32_t>(PluginCmd::None)}, {"result", ""}};
    }
    return data;
}

/// The command whose text is pText; None (logged) when it is not a decimal 32-bit integer.
PluginCmd ParseCmd(const std::string& pText) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(pText.data(), pText.data() + pText.size(), value);
    if (pText.empty() || error != std::errc() || end != pText.data() + pText.size()) {
        const char* reason =
            error == std::errc::result_out_of_range ? "out of range" : "not a decimal integer";
        TLogger::Error("TT___Parse CMD Error " + std::string(reason) + ": \"" + pText + "\"");
        return PluginCmd::None;
    }
    return static_cast<PluginCmd>(value);
}

/// The command of a message object, its "cmd" read as text whatever its kind (true, a list, an object do
/// not read as a number, so they come out as None); nothing (logged) when the native side sent no "cmd".
std::optional<PluginCmd> ReadCmd(const nlohmann::json& data, const std::string& pMsg) {
    auto cmd = data.find("cmd");
    if (cmd == data.end()) {
        TLogger::Error("TMobileMono: native message without \"cmd\" dropped: " + pMsg);
        return std::nullopt;
    }
    return ParseCmd(cmd->is_string() ? cmd->get<std::string>() : cmd->dump());
}

} // namespace

TMobileMono* TMobileMono::current() {
    if (TMobileMono* receiver = sInstance.Get()) {
        return receiver;
    }
    if (engine::Engine::TryCurrent() == nullptr) {
        return nullptr;
    }
    engine::SceneObject* go = TransUtil::CreateDontSaveGo(std::string(GameConst::kSDKHostObject));
    return go->AddComponent<TMobileMono>();
}

void TMobileMono::Awake() {
    if (sInstance && sInstance.Get() != this) {
        // The engine destroys it in its next destruction phase; until then it is inert (it receives nothing).
        GetEngine().Destroy(&Object());
        return;
    }
    sInstance = this;
    GetEngine().Service<engine::NativeAndroidServices>().AddReceiver(
        std::string(GameConst::kSDKHostObject), [this](const std::string& method, const std::string& text) {
            if (method == kAndroidMethod) {
                OnReceiveAndroidData(text);
            } else if (method == kIosMethod) {
                OnReceiveIosData(text);
            } else {
                TLogger::Error("TMobileMono: native message to the unknown method \"" + method +
                               "\" dropped");
            }
        });
}

void TMobileMono::OnDestroy() {
    if (sInstance.Get() != this) {
        return;
    }
    if (auto* services = GetEngine().FindService<engine::NativeAndroidServices>()) {
        services->RemoveReceiver(GameConst::kSDKHostObject);
    }
    sInstance.Reset();
}

void TMobileMono::OnReceiveAndroidData(const std::string& pMsg) {
    TLogger::Debug("TMobileMono: Android message " + pMsg);
    const nlohmann::json data = GetData(pMsg);
    const std::optional<PluginCmd> cmd = ReadCmd(data, pMsg);
    if (!cmd) {
        return;
    }
    std::string text;
    if (*cmd == PluginCmd::Idfa) {
        auto gaid = data.find("gaid");
        if (gaid == data.end() || !gaid->is_string() || gaid->get_ref<const std::string&>().empty()) {
            TLogger::Error("TMobileMono: advertising-id message without a \"gaid\" text dropped: " + pMsg);
            return;
        }
        CorvanePlugin& plugin = CorvanePlugin::current();
        plugin.SetIdfa(gaid->get<std::string>());
        text = plugin.GetIdfa();
    }
    EventCenter::Get(GameElement::SDK)->Dispatch(EventId::kMobileMsg, {*cmd, text});
}

void TMobileMono::OnReceiveIosData(const std::string& pMsg) {
    TLogger::Debug("TMobileMono: iOS message " + pMsg);
    ReadCmd(GetData(pMsg), pMsg);
}

} // namespace Corvane
