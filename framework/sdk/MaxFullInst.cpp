/*
 * Forwards one interstitial ad unit to the mediation SDK, fetched anew for each Load or Show;
 * without an SDK, Load asks for nothing and Show ends through OnShowUnavailable.
 */
#include "framework/sdk/MaxFullInst.h"

#include "engine/sdk/Mediation.h"
#include "framework/sdk/MaxRuntime.h"

namespace Corvane::Internal {

void MaxFullInst::Load() {
    AdInst::Load();
    if (engine::Mediation* sdk = MaxRuntime::Sdk()) {
        sdk->LoadInterstitial(id);
    }
}

void MaxFullInst::Show() {
    AdInst::Show();
    engine::Mediation* sdk = MaxRuntime::Sdk();
    if (sdk != nullptr && sdk->IsInterstitialReady(id)) {
        sdk->ShowInterstitial(id);
        return;
    }
    OnShowUnavailable();
}

} // namespace Corvane::Internal
