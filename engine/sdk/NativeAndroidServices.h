#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineService.h"
#include "engine/sdk/NativeAndroid.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// The engine's native bridge, `engine.Service<NativeAndroidServices>().Get()`: a NativeAndroidStandIn
/// unless another bridge was set, and the channel on which the native side sends text messages to
/// receiver objects by name. Messages are delivered on the main thread in the first phase of a frame,
/// never inside the call that sent them.
class NativeAndroidServices : public EngineService, public EngineModule {
public:
    /// Receives one message: the receiver method it is addressed to and its text.
    using Receiver = std::function<void(const std::string& method, const std::string& text)>;

    explicit NativeAndroidServices(Engine& engine);

    /// The bridge in use; the stand-in is made on first use.
    NativeAndroid& Get();
    /// Replaces the bridge in use; references to the old one become invalid. A null bridge is refused.
    void Set(std::unique_ptr<NativeAndroid> bridge);

    /// Makes `receiver` the one that gets the messages addressed to objectName (replacing any other).
    void AddReceiver(std::string objectName, Receiver receiver);
    /// Forgets the receiver of objectName.
    void RemoveReceiver(std::string_view objectName);
    /// Sends a message to objectName's method, delivered in the first phase of a coming frame, never inside
    /// this call. A message with no receiver at delivery is logged and dropped. Safe from any thread.
    void SendMessage(std::string objectName, std::string method, std::string text);
    /// Messages sent and not yet delivered.
    size_t PendingMessages() const;

    FramePhases Phases() const override { return {FramePhase::FrameBegin}; }
    void OnFrameBegin() override;

private:
    struct Message {
        std::string objectName;
        std::string method;
        std::string text;
    };

    Engine& mEngine;
    std::unique_ptr<NativeAndroid> mBridge;
    std::map<std::string, Receiver, std::less<>> mReceivers;
    mutable std::mutex mMutex;
    std::vector<Message> mMessages;
};

} // namespace engine
