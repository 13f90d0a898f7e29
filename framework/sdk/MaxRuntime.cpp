/*
 * Connects the mediation SDK to the advert instances. OnInit registers one listener and starts the
 * SDK; from then on the SDK's events arrive with an ad unit id, which GetInst turns into the
 * instance to be told. InstProvider decides which class serves a unit, and those instances call
 * the SDK directly through Sdk() for loading and showing. Requests therefore go from instance to
 * SDK, while results come back through this adapter.
 */
#include "framework/sdk/MaxRuntime.h"

#include "engine/core/Engine.h"
#include "engine/sdk/Mediation.h"
#include "engine/sdk/MediationService.h"
#include "framework/core/TLogger.h"
#include "framework/sdk/MaxFullInst.h"
#include "framework/sdk/MaxRewardInst.h"
#include "framework/sdk/TMobileConfig.h"

#include <exception>

namespace Corvane::Internal {

engine::Mediation* MaxRuntime::Sdk() {
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr) {
        TLogger::Error("MaxRuntime: there is no engine, so no mediation SDK");
        return nullptr;
    }
    // The instances call this again for each load and show and don't keep the pointer, so an
    // engine that has gone is noticed at the next call.
    return &running->Service<engine::MediationService>().Get();
}

void MaxRuntime::OnInit() {
    engine::Mediation* sdk = Sdk();
    if (sdk == nullptr) {
        return;
    }
    // Each handler checks that the adapter is still there before it acts.
    const engine::Handle<MaxRuntime> self(this);
    // The listener holds the weak-style handle, not a bare this, because the SDK keeps the
    // call-backs after OnInit has returned.
    engine::MediationListener listener;
    listener.sdkInitialized = [self] {
        if (MaxRuntime* adapter = self.Get()) {
            adapter->OnSdkInitializedEvent();
        }
    };
    // Turns a member function taking an ad unit id into a call-back. The inner lambda copies both
    // self and handler, since withId and its parameter are gone by the time an event arrives.
    auto withId = [self](void (MaxRuntime::*handler)(const std::string&)) {
        return [self, handler](const std::string& pId) {
            if (MaxRuntime* adapter = self.Get()) {
                (adapter->*handler)(pId);
            }
        };
    };
    // The same adapter for events that also carry an error; the handlers bound here leave that
    // error unread and pass on only the fact of the failure.
    auto withError = [self](void (MaxRuntime::*handler)(const std::string&, engine::MediationError)) {
        return [self, handler](const std::string& pId, engine::MediationError pError) {
            if (MaxRuntime* adapter = self.Get()) {
                (adapter->*handler)(pId, pError);
            }
        };
    };
    listener.interstitialLoaded = withId(&MaxRuntime::OnInterstitialLoadedEvent);
    listener.interstitialLoadFailed = withError(&MaxRuntime::OnInterstitialFailedEvent);
    listener.interstitialDisplayFailed = withError(&MaxRuntime::OnInterstitialFiledToPlayEvent);
    listener.interstitialHidden = withId(&MaxRuntime::OnInterstitialDismissedEvent);
    listener.rewardedLoaded = withId(&MaxRuntime::OnRewardedVideoLoadedEvent);
    listener.rewardedLoadFailed = withError(&MaxRuntime::OnRewardedVideoFailedEvent);
    listener.rewardedDisplayFailed = withError(&MaxRuntime::OnRewardedVideoFailedToPlayEvent);
    listener.rewardedDisplayed = withId(&MaxRuntime::OnRewardedVideoShownEvent);
    listener.rewardedClicked = withId(&MaxRuntime::OnRewardedVideoClickedEvent);
    listener.rewardedHidden = withId(&MaxRuntime::OnRewardedVideoClosedEvent);
    // Written out because this event has three arguments and fits neither helper. Label and amount
    // are dropped: the instance learns only that a reward was earned.
    listener.rewardedReceivedReward = [self](const std::string& pId, const std::string& /*label*/,
                                             int /*amount*/) {
        if (MaxRuntime* adapter = self.Get()) {
            adapter->OnRewardedVideoReceivedRewardEvent(pId);
        }
    };
    // Subscribed before Initialize, so that the event reporting the SDK ready can't be missed. The
    // listener is moved and must not be used below.
    sdk->AddListener(std::move(listener));

    std::string key;
    // A missing key is an expected configuration, so the exception ends here in a log line.
    // Returning before Initialize means CallInitComplate isn't reached through the SDK's event.
    try {
        key = TMobileConfig::current().GetAppKey(TMobilePlatform::TMaxSdk);
    } catch (const std::exception& ex) {
        TLogger::LogEx(ex, "MaxRuntime: no mediation SDK key in the configuration asset; adverts are off");
        return;
    }
    // The key has to be in place before Initialize starts the SDK with it.
    sdk->SetSdkKey(key);
    sdk->Initialize();
}

std::unique_ptr<AdInst> MaxRuntime::InstProvider(AdType pType, const std::string& pId) {
    switch (pType) {
    case AdType::Full:
        return std::make_unique<MaxFullInst>(pType, pId);
    case AdType::Reward:
        return std::make_unique<MaxRewardInst>(pType, pId);
    // These types have no mediation class here. They leave the switch and get the plain AdInst
    // below, so the caller receives an object for them too, not null.
    case AdType::Splash:
    case AdType::Native:
        break;
    }
    return std::make_unique<AdInst>(pType, pId);
}

// ---- SDK call-backs -------------------------------------------------------------------------------------

void MaxRuntime::OnSdkInitializedEvent() {
    CallInitComplate();
}

void MaxRuntime::OnInterstitialLoadedEvent(const std::string& pId) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnComplateLoad(AdLoadResult::Success);
    }
}

void MaxRuntime::OnInterstitialFailedEvent(const std::string& pId, engine::MediationError /*pError*/) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnComplateLoad(AdLoadResult::Failed);
    }
}

void MaxRuntime::OnInterstitialFiledToPlayEvent(const std::string& pId, engine::MediationError /*pError*/) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnAdExpire();
    }
}

void MaxRuntime::OnInterstitialDismissedEvent(const std::string& pId) {
    // A watched interstitial counts as rewarded, so its show answers None.
    if (AdInst* inst = GetInst(pId)) {
        // Makes the two calls that a rewarded unit gets from two separate SDK events. The reward
        // goes first, so that it is recorded when the close ends the show.
        inst->OnAdReceivedReward();
        inst->OnAdClosed();
    }
}

void MaxRuntime::OnRewardedVideoLoadedEvent(const std::string& pId) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnComplateLoad(AdLoadResult::Success);
    }
}

void MaxRuntime::OnRewardedVideoFailedEvent(const std::string& pId, engine::MediationError /*pError*/) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnComplateLoad(AdLoadResult::Failed);
    }
}

void MaxRuntime::OnRewardedVideoFailedToPlayEvent(const std::string& pId, engine::MediationError /*pError*/) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnAdFailedToPlay();
    }
}

void MaxRuntime::OnRewardedVideoShownEvent(const std::string& pId) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnAdShown();
    }
}

void MaxRuntime::OnRewardedVideoClickedEvent(const std::string& pId) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnAdClicked();
    }
}

void MaxRuntime::OnRewardedVideoClosedEvent(const std::string& pId) {
    if (AdInst* inst = GetInst(pId)) {
        // Closing grants nothing by itself; the reward is reported only by
        // OnRewardedVideoReceivedRewardEvent, so an advert closed early ends without it.
        inst->OnAdClosed();
    }
}

void MaxRuntime::OnRewardedVideoReceivedRewardEvent(const std::string& pId) {
    if (AdInst* inst = GetInst(pId)) {
        inst->OnAdReceivedReward();
    }
}

} // namespace Corvane::Internal
