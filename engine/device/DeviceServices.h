#pragma once

#include "engine/core/EngineService.h"
#include "engine/device/Device.h"

#include <memory>

namespace engine {

class Engine;

/// The engine's device: `engine.Service<DeviceServices>().Get()`. A DesktopDevice over the engine's data
/// directory unless another device was set (tests set a RecordingDevice).
class DeviceServices : public EngineService {
public:
    explicit DeviceServices(Engine& engine) : mEngine(engine) {}

    /// The device in use; the DesktopDevice is made on first use.
    Device& Get();
    /// Replaces the device in use; references to the old one become invalid. A null device is refused
    /// (asserted in debug builds, logged in release).
    void Set(std::unique_ptr<Device> device);

private:
    Engine& mEngine;
    std::unique_ptr<Device> mDevice;
};

} // namespace engine
