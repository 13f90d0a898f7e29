/*
 * Answers device questions from Linux system files, uname, sysconf and the engine's reachability
 * service. Nothing is cached, so each call reads its source again. A source that gives nothing
 * leads to a fallback value instead of an error.
 */
#include "framework/sdk/DeviceInfo.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace Corvane {

namespace {

constexpr const char* kUnknown = "unknown";

// A file that cannot be opened leaves the line empty, which the caller takes as "not told".
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

utsname Uname() {
    utsname name{};
    if (uname(&name) != 0) {
        // The zeroed structure has empty strings, and callers test the first character for '\0' to
        // detect failure.
        return utsname{};
    }
    return name;
}

} // namespace

std::string DeviceInfo::model() {
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty()) {
        return product;
    }
    const utsname name = Uname();
    return name.machine[0] != '\0' ? std::string(name.machine) : kUnknown;
}

std::string DeviceInfo::sysVersion() {
    const utsname name = Uname();
    if (name.sysname[0] == '\0') {
        return kUnknown;
    }
    return std::string(name.sysname) + " " + name.release;
}

std::string DeviceInfo::cpuType() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("model name")) {
            const size_t colon = line.find(':');
            // Skips the colon and the blank after it: in "model name : X1" the colon is at 11, so
            // the text from 13 is "X1". The bound keeps substr from throwing on a line that ends
            // at the colon.
            if (colon != std::string::npos && colon + 2 <= line.size()) {
                return line.substr(colon + 2);
            }
        }
    }
    // Reached when no line carries a model name, as on many ARM kernels.
    const utsname name = Uname();
    return name.machine[0] != '\0' ? std::string(name.machine) : kUnknown;
}

int32_t DeviceInfo::memorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Widened to 64 bits before multiplying: 4194304 pages of 4096 bytes are 17179869184 bytes,
    // giving 16384 MB.
    return static_cast<int32_t>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
}

std::string DeviceInfo::gpuType() {
    return kUnknown;
}

std::string DeviceInfo::gpuVendor() {
    return kUnknown;
}

int32_t DeviceInfo::gpuMemorySize() {
    return 0;
}

std::string DeviceInfo::netType() {
    switch (engine::Engine::Current().Service<engine::DeviceServices>().Get().NetworkReachability()) {
    case engine::Reachability::NotReachable:
        return "NONE";
    case engine::Reachability::ReachableViaLocalAreaNetwork:
        return "WIFI";
    case engine::Reachability::ReachableViaCarrierDataNetwork:
        // Leaves the switch for the "4G" below, which also covers a value not listed here.
        break;
    }
    return "4G";
}

} // namespace Corvane
