/*
 * Connects optional scene buttons to the ad manager's load and show calls and logs the answers.
 * Awake only does the wiring; the manager is first touched by Init, which subscribes to the loaded
 * event, hands over the list address and then starts the manager. mListening records the
 * subscription, so repeated Init calls add one listener and OnDestroy removes it only when it was
 * added.
 */
#include "framework/sdk/TestAds.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/AdErrorCode.h"
#include "framework/sdk/AdRuntime.h"
#include "framework/sdk/AdUnit.h"
#include "framework/sdk/CorvaneAd.h"

#include <vector>

namespace Corvane {

namespace {

AdUnit UnitOf(AdType pType, const char* pSetting) {
    return AdUnit(pType, engine::DeploymentSettings::Instance().Get(pSetting));
}

} // namespace

void TestAds::Awake() {
    const engine::Handle<TestAds> self(this);
    const auto bind = [this, &self](const engine::ObjectRef<engine::SceneObject>& pRef,
                                    void (TestAds::*pAction)()) {
        if (!pRef.IsSet()) {
            return;
        }
        engine::SceneObject* target = pRef.Get(Object());
        engine::Button* button = target != nullptr ? target->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr) {
            TLogger::Warning("TestAds: no button at \"" + pRef.Path() + "\"");
            return;
        }
        // Copies the handle and the method pointer, since both are locals that are gone by the
        // time of a tap. A tap after the bench is destroyed gets null from the handle and does
        // nothing.
        button->OnClick().AddListener([self, pAction] {
            if (TestAds* bench = self.Get()) {
                (bench->*pAction)();
            }
        });
    };
    bind(initBtn, &TestAds::Init);
    bind(loadFullBtn, &TestAds::LoadFull);
    bind(showFullBtn, &TestAds::ShowFull);
    bind(loadRewardBtn, &TestAds::LoadReward);
    bind(showRewardBtn, &TestAds::ShowReward);
}

void TestAds::OnDestroy() {
    if (mListening) {
        // Must name the same method and object as the Add in Init, so that Remove finds that
        // callback.
        CorvaneAd::onAdLoaded.Remove(ActionDo::EventCallback<AdType>::Bind<&TestAds::OnAdLoaded>(this));
        mListening = false;
    }
}

std::string TestAds::ListUrl(std::string_view pServer) {
    if (pServer.empty()) {
        return {};
    }
    std::string url(pServer);
    // Both "host/files" and "host/files/" give "host/files/ac_android.json". The empty check above
    // also keeps back() valid.
    if (url.back() != '/') {
        url += '/';
    }
    return url + kListFile;
}

void TestAds::Init() {
    if (!mListening) {
        CorvaneAd::onAdLoaded.Add(ActionDo::EventCallback<AdType>::Bind<&TestAds::OnAdLoaded>(this));
        mListening = true;
    }
    const std::string url = ListUrl(engine::DeploymentSettings::Instance().Get(kServerSetting));
    if (url.empty()) {
        TLogger::Warning(std::string("TestAds: the setting \"") + kServerSetting +
                         "\" is not set; no self-served adverts");
    } else {
        // Set before the manager starts, so that a network reporting ready during the start
        // already finds the address.
        CorvaneAd::SetCustomAds(url);
    }
    CorvaneAd::Init(AdRuntime::AdTiming,
                    {UnitOf(AdType::Reward, kRewardUnitSetting), UnitOf(AdType::Full, kFullUnitSetting)},
                    true);
}

void TestAds::LoadFull() {
    CorvaneAd::LoadFull();
}

void TestAds::ShowFull() {
    // Captures nothing, so the answer may arrive after the bench is gone.
    CorvaneAd::ShowFull([](AdErrorCode pCode) { TLogger::Debug("ShowFull Result=" + ToString(pCode)); });
}

void TestAds::LoadReward() {
    CorvaneAd::LoadVideo();
}

void TestAds::ShowReward() {
    CorvaneAd::ShowVideo([](AdErrorCode pCode) { TLogger::Debug("ShowReward Result=" + ToString(pCode)); });
}

void TestAds::OnAdLoaded(AdType pType) {
    TLogger::Debug("TestAds: an advert is ready: " + ToString(pType));
}

} // namespace Corvane
