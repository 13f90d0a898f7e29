/*
 * Simulates a full-screen advert without an SDK: Load reports success and Show finishes, reward
 * flag included, before either call returns.
 */
#include "framework/sdk/PcFullInst.h"

#include "framework/sdk/CorvaneAd.h"

namespace Corvane::Internal {

void PcFullInst::Load() {
    AdInst::Load();
    OnComplateLoad(AdLoadResult::Success);
}

void PcFullInst::Show() {
    AdInst::Show();
    showResult = CorvaneAd::standard | AdShowResult::ReceivedReward;
    OnComplateShow();
}

} // namespace Corvane::Internal
