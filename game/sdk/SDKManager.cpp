/*
 * Settles the device id and starts the ad manager with units taken from the deployment settings.
 * InitAsync does its work before returning and turns exceptions into a faulted Task. It does not
 * wait for the advertising id: the callback given in CheckDeviceId stores the id and tags the push
 * user when the answer comes.
 */
#include "game/sdk/SDKManager.h"

#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "framework/core/PersistHelper.h"
#include "framework/sdk/AdRuntime.h"
#include "framework/sdk/AdType.h"
#include "framework/sdk/AdUnit.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/TLOneSignal.h"
#include "game/state/GameData.h"

#include <exception>
#include <map>
#include <vector>

namespace {

// A missing setting is only logged, and a unit with an empty id is still returned, so startup goes
// on and the other unit is unaffected.
Corvane::AdUnit UnitOf(Corvane::AdType type, const char* setting) {
    const std::string ids = engine::DeploymentSettings::Instance().Get(setting);
    if (ids.empty()) {
        engine::Log::Warning(std::string("SDKManager: the ad unit setting \"") + setting +
                             "\" is not set; that advert type gets no unit");
    }
    return Corvane::AdUnit(type, ids);
}

} // namespace

SDKManager& SDKManager::Instance() {
    static SDKManager sInstance;
    return sInstance;
}

SDKManager::Task SDKManager::InitAsync() {
    try {
        // Inside the try block, so an exception thrown here also faults the task and the ad
        // manager is not started.
        CheckDeviceId();
        std::vector<Corvane::AdUnit> units;
        units.push_back(UnitOf(Corvane::AdType::Reward, kRewardUnitSetting));
        units.push_back(UnitOf(Corvane::AdType::Full, kFullUnitSetting));
        Corvane::CorvaneAd::Init(Corvane::AdRuntime::Max, std::move(units), true);
    } catch (const std::exception& ex) {
        engine::Log::Error(std::string("SDKManager.InitAsync failed: ") + ex.what());
        return Task{true, ex.what()};
    }
    return Task{};
}

void SDKManager::CheckDeviceId() {
    // With an id already known, the push tags are not sent either, since that happens only in the
    // callback below.
    if (!GameData::deviceId.empty()) {
        return;
    }
    engine::Engine::Current().Service<engine::DeviceServices>().Get().RequestAdvertisingId(
        [](const std::string& id, bool /*trackingEnabled*/, const std::string& error) {
            // An error is only logged; the choice of id below depends solely on whether `id` is
            // empty.
            if (!error.empty()) {
                engine::Log::Warning("SDKManager: advertising id request failed: " + error);
            }
            GameData::deviceId =
                id.empty()
                    ? engine::Engine::Current().Service<engine::DeviceServices>().Get().UniqueDeviceId()
                    : id;
            std::map<std::string, std::string> tags{{"deviceId", GameData::deviceId}};
            // Any stored value other than 1 counts as not yet tapped.
            if (Corvane::PersistHelper::GetInt(kFirstRedeemClickKey) != 1) {
                tags.emplace("lotteryActivity", "no");
            }
            Corvane::TLOneSignal::SetTag(tags);
        });
}
