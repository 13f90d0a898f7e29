/*
 * Stands in for a rewarded advert; its immediate show result adds ReceivedReward to the standard
 * flags, so the reward counts.
 */
#include "framework/sdk/DummyRewardInst.h"

#include "framework/sdk/CorvaneAd.h"

namespace Corvane::Internal {

void DummyRewardInst::Load() {
    AdInst::Load();
    OnComplateLoad(AdLoadResult::Failed);
}

void DummyRewardInst::Show() {
    AdInst::Show();
    showResult = CorvaneAd::standard | AdShowResult::ReceivedReward;
    OnComplateShow();
}

} // namespace Corvane::Internal
