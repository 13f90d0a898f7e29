/*
 * Builds the advertising and device ids from a fixed prefix and the engine's device id, read on
 * each call, so they differ only in prefix.
 */
#include "framework/sdk/PcPlugin.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"

namespace Corvane {

namespace {

std::string EngineDeviceId() {
    return engine::Engine::Current().Service<engine::DeviceServices>().Get().UniqueDeviceId();
}

} // namespace

std::string PcPlugin::GetIdfa() {
    return "debug_idfa_" + EngineDeviceId();
}

std::string PcPlugin::GetUUID() {
    return "editor_udid_" + EngineDeviceId();
}

} // namespace Corvane
