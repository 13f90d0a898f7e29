#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <string>

namespace Corvane {

/// The receiver of the native side's messages, on the persistent object "TMobileHostObject". Each
/// Android message, one JSON object with a "cmd" number, is decoded into a PluginCmd and a text and sent
/// on the event center (table GameElement::SDK, EventId::kMobileMsg, arguments (PluginCmd, std::string)).
/// Only one receiver lives at a time: a second one destroys its object. Main thread only.
class TMobileMono : public engine::ComponentOf<TMobileMono> {
public:
    /// Native receiver methods the messages are addressed to.
    static constexpr const char* kAndroidMethod = "OnReceiveAndroidData";
    static constexpr const char* kIosMethod = "OnReceiveIosData";

    /// The receiver, made on the current engine on first request (with its object, kept across scene
    /// loads); nullptr when no engine runs.
    static TMobileMono* current();

    /// Decodes an Android message and sends it on. Text that is not JSON, or JSON that is not an object,
    /// is sent as (None, ""); a "cmd" whose text is not a decimal integer is read as None. A message
    /// object without "cmd", with a "cmd" that is neither number nor text, or an advertising-id message
    /// without a non-empty "gaid" text, is logged and dropped.
    void OnReceiveAndroidData(const std::string& pMsg);
    /// Decodes an iOS message as OnReceiveAndroidData does; nothing is sent on.
    void OnReceiveIosData(const std::string& pMsg);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<TMobileMono> sInstance;
};

} // namespace Corvane
