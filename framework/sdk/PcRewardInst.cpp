/*
 * Simulates a rewarded advert: showResult gets the reward flag before OnComplateShow, so the
 * finished show already carries it.
 */
#include "framework/sdk/PcRewardInst.h"

#include "framework/sdk/CorvaneAd.h"

namespace Corvane::Internal {

void PcRewardInst::Load() {
    AdInst::Load();
    OnComplateLoad(AdLoadResult::Success);
}

void PcRewardInst::Show() {
    AdInst::Show();
    showResult = CorvaneAd::standard | AdShowResult::ReceivedReward;
    OnComplateShow();
}

} // namespace Corvane::Internal
