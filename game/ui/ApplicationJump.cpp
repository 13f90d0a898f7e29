/*
 * Answers each request with a log line only: no address is chosen and no page is opened here.
 */
#include "game/ui/ApplicationJump.h"

#include "engine/base/Log.h"

ApplicationJump& ApplicationJump::Instance() {
    static ApplicationJump instance;
    return instance;
}

void ApplicationJump::SetApplicationJumpUrl() {
    engine::Log::Info("ApplicationJump.SetApplicationJumpUrl: the outside pages are not built yet");
}

void ApplicationJump::JumpGameSwitch() {
    engine::Log::Info("ApplicationJump.JumpGameSwitch: the outside pages are not built yet");
}
