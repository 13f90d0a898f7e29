/*
 * Owns the bridge to native code, made on first use, and routes messages coming back from it.
 * SendMessage queues under a lock, and OnFrameBegin hands the queue in order to receivers looked
 * up by object name. The lock covers the message list only, not the receivers or the bridge.
 */
#include "engine/sdk/NativeAndroidServices.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/sdk/NativeAndroidStandIn.h"

#include <cassert>

namespace engine {

NativeAndroidServices::NativeAndroidServices(Engine& engine) : mEngine(engine) {}

NativeAndroid& NativeAndroidServices::Get() {
    if (!mBridge) {
        mBridge = std::make_unique<NativeAndroidStandIn>(mEngine);
    }
    return *mBridge;
}

void NativeAndroidServices::Set(std::unique_ptr<NativeAndroid> bridge) {
    assert(bridge && "NativeAndroidServices::Set needs a bridge");
    if (!bridge) {
        Log::Error("NativeAndroidServices::Set was given no bridge; keeping the current one");
        return;
    }
    mBridge = std::move(bridge);
}

void NativeAndroidServices::AddReceiver(std::string objectName, Receiver receiver) {
    // A second receiver under the same name replaces the first.
    mReceivers.insert_or_assign(std::move(objectName), std::move(receiver));
}

void NativeAndroidServices::RemoveReceiver(std::string_view objectName) {
    auto it = mReceivers.find(objectName);
    if (it != mReceivers.end()) {
        mReceivers.erase(it);
    }
}

void NativeAndroidServices::SendMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(mMutex);
    mMessages.push_back({std::move(objectName), std::move(method), std::move(text)});
}

size_t NativeAndroidServices::PendingMessages() const {
    std::lock_guard lock(mMutex);
    return mMessages.size();
}

void NativeAndroidServices::OnFrameBegin() {
    std::vector<Message> due;
    {
        std::lock_guard lock(mMutex);
        // Swapping empties the queue and frees the lock before any receiver runs. A receiver may
        // therefore call SendMessage; its message waits for the next OnFrameBegin.
        due.swap(mMessages);
    }
    for (const Message& message : due) {
        // Looked up afresh for each message, so one handler's additions and removals already apply
        // to the next message of the batch.
        auto it = mReceivers.find(message.objectName);
        if (it == mReceivers.end()) {
            Log::Warning("Native message to \"" + message.objectName + "." + message.method +
                         "\" dropped: no receiver object of that name");
            continue;
        }
        // Copied: the receiver may replace or remove itself while it runs.
        Receiver receiver = it->second;
        receiver(message.method, message.text);
    }
}

} // namespace engine
