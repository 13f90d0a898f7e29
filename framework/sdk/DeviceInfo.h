#pragma once

#include <cstdint>
#include <string>

namespace Corvane {

/// Facts about the device the game runs on, read from the system and the engine. Main thread only.
class DeviceInfo {
public:
    /// The machine's product name (the host name's machine type when the system does not tell).
    static std::string model();
    /// Operating system name and release, such as "Linux 6.1.0".
    static std::string sysVersion();
    /// The processor's model name.
    static std::string cpuType();
    /// Physical memory, in MB.
    static int32_t memorySize();
    /// The graphics device, "unknown" when the engine has not told (headless runs draw nothing).
    static std::string gpuType();
    static std::string gpuVendor();
    /// Graphics memory, in MB; 0 when unknown.
    static int32_t gpuMemorySize();
    /// "NONE" without network, "WIFI" through a local-area network, otherwise "4G".
    static std::string netType();
};

} // namespace Corvane
