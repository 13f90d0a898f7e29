#include "framework/sdk/CorvaneApplication.h"

#include "engine/core/SceneObject.h"
#include "framework/core/BoolLock.h"
#include "framework/core/EventCenter.h"
#include "framework/core/EventId.h"
#include "framework/core/GameConfig.h"
#include "framework/core/GameSetting.h"
#include "framework/core/ManagerRegister.h"
#include "framework/core/TLogger.h"
#include "framework/core/TransUtil.h"
#include "framework/core/UTimer.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/sdk/TLOneSignal.h"
#include "framework/sdk/TyRewardVideoInst.h"
#include "framework/share/PlovanaMarket.h"

#include <exception>
#include <map>
#include <string>

namespace Corvane {

// The engine paces frames at 60 per second (the window caps there and headless runs step 1/60 s) and its
// tweens need no start-up, so the start has neither a frame-rate nor a tweening step.
void CorvaneApplication::InitAsync(ActionDo::EventCallback<> pCallback) {
    if (BoolLock::Enter(kInitLock)) {
        return;
    }
    sInitOver = std::move(pCallback);
    GameConfig::Init();
    GameSetting::Load();

    engine::SceneObject* host = TransUtil::CreateDontSaveGo(kHostName);
    instance = host->AddComponent<CorvaneApplication>();
    ManagerRegister::Add(UTimer::current());

    sInitCount = kCorvaneInitStateCount;
    try {
        InitSDK();
    } catch (const std::exception& ex) {
        // The SDK configuration is a required part of the build; without it the SDK layer stays down but
        // the game goes on.
        TLogger::LogEx(ex, "CorvaneApplication: the SDK start stopped");
    }
}

void CorvaneApplication::InitSDK() {
    sIdfaVo = UTimer::Second(&CorvaneApplication::MultiLoadIdfa, 0.0f, kIdfaPollCount, kIdfaPollGap);
    // Before the wrappers, whose start may stop on a missing configuration: the ad manager makes the
    // self-served advert whenever a list address is set before its network reports ready.
    Internal::TyRewardVideoInst::Install();
    CorvaneSDK::Init();
    Share::PlovanaMarket::SetTagSender(
        [](const std::map<std::string, std::string>& pTags) { TLOneSignal::SetTag(pTags); });
    Share::PlovanaMarket::Init();
}

void CorvaneApplication::MultiLoadIdfa() {
    // On Android the first empty answer starts the native fetch; the id comes back as a native message.
    if (CorvanePlugin::current().GetIdfa().empty()) {
        return;
    }
    UTimer::Stop(sIdfaVo);
    sIdfaVo = nullptr;
    AddOver(CorvaneInitState::Idfa);
}

void CorvaneApplication::AddOver(CorvaneInitState pState) {
    sInitProgress.AddNoMul(pState);
    if (static_cast<int>(sInitProgress.Count()) >= sInitCount) {
        CompleteInit();
    }
}

void CorvaneApplication::CompleteInit() {
    sInitProgress.Clear();
    if (sInitOver) {
        ActionDo::EventCallback<> over = std::move(sInitOver);
        sInitOver = nullptr;
        over();
    }
}

void CorvaneApplication::OnApplicationPause(bool pPaused) {
    EventCenter::Get(GameElement::Default)->Dispatch(pPaused ? EventId::kAppPause : EventId::kAppResume);
}

void CorvaneApplication::OnApplicationQuit() {
    EventCenter::Get(GameElement::Default)->Dispatch(EventId::kAppQuit);
}

} // namespace Corvane
