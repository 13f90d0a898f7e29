/*
 * Holds the device in use and makes a desktop one on the first Get if none was set.
 */
#include "engine/device/DeviceServices.h"

#include "engine/base/Log.h"
#include "engine/device/DesktopDevice.h"

#include <cassert>

namespace engine {

Device& DeviceServices::Get() {
    if (!mDevice) {
        mDevice = std::make_unique<DesktopDevice>(mEngine);
    }
    return *mDevice;
}

void DeviceServices::Set(std::unique_ptr<Device> device) {
    assert(device && "DeviceServices::Set needs a device");
    // With NDEBUG the assert vanishes; this branch then keeps a null from replacing the device.
    if (!device) {
        Log::Error("DeviceServices::Set was given no device; keeping the current one");
        return;
    }
    mDevice = std::move(device);
}

} // namespace engine
