/*
 * Forwards one rewarded ad unit to the mediation SDK, whose answers come back through the
 * MaxRuntime handlers; readiness is checked again at Show, whatever an earlier load reported.
 */
#include "framework/sdk/MaxRewardInst.h"

#include "engine/sdk/Mediation.h"
#include "framework/sdk/MaxRuntime.h"

namespace Corvane::Internal {

void MaxRewardInst::Load() {
    AdInst::Load();
    if (engine::Mediation* sdk = MaxRuntime::Sdk()) {
        sdk->LoadRewardedAd(id);
    }
}

void MaxRewardInst::Show() {
    AdInst::Show();
    engine::Mediation* sdk = MaxRuntime::Sdk();
    if (sdk != nullptr && sdk->IsRewardedAdReady(id)) {
        sdk->ShowRewardedAd(id);
        return;
    }
    OnShowUnavailable();
}

} // namespace Corvane::Internal
