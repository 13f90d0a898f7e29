/*
 * Stands in for a real device by appending each request to one list, in call order, and answering
 * from preset members. Tests set the answers first, run the code, then look at the list or count
 * entries by name.
 */
#include "engine/device/RecordingDevice.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

void RecordingDevice::Vibrate(int milliseconds) {
    mCalls.push_back({"Vibrate", std::to_string(milliseconds)});
}

void RecordingDevice::SetSleepTimeout(int seconds) {
    mSleepTimeout = seconds;
    mCalls.push_back({"SetSleepTimeout", std::to_string(seconds)});
}

void RecordingDevice::RequestAdvertisingId(AdvertisingIdCallback callback) {
    mCalls.push_back({"RequestAdvertisingId", ""});
    // The answer is copied when the request is made, so a later SetAdvertisingAnswer does not
    // change one already posted.
    mEngine.Post([callback = std::move(callback), id = mAdvertisingId, tracking = mTrackingEnabled,
                  error = mAdvertisingError] {
        if (callback) {
            callback(id, tracking, error);
        }
    });
}

std::string RecordingDevice::UniqueDeviceId() {
    mCalls.push_back({"UniqueDeviceId", ""});
    return mDeviceId;
}

bool RecordingDevice::OpenUrl(std::string_view url) {
    mCalls.push_back({"OpenUrl", std::string(url)});
    // No browser is started; the address is recorded even when the result is false.
    return IsWebUrl(url);
}

size_t RecordingDevice::CountCalls(std::string_view name) const {
    return static_cast<size_t>(
        std::count_if(mCalls.begin(), mCalls.end(), [&](const DeviceCall& c) { return c.name == name; }));
}

void RecordingDevice::SetAdvertisingAnswer(std::string id, bool trackingEnabled, std::string error) {
    mAdvertisingId = std::move(id);
    mTrackingEnabled = trackingEnabled;
    mAdvertisingError = std::move(error);
}

} // namespace engine
