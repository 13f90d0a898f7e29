/*
 * Simulates a native advert: both calls finish before returning, and the show result is the
 * standard one without a reward flag.
 */
#include "framework/sdk/PcNativeInst.h"

#include "framework/sdk/CorvaneAd.h"

namespace Corvane::Internal {

void PcNativeInst::Load() {
    AdInst::Load();
    OnComplateLoad(AdLoadResult::Success);
}

void PcNativeInst::Show() {
    AdInst::Show();
    showResult = CorvaneAd::standard;
    OnComplateShow();
}

} // namespace Corvane::Internal
