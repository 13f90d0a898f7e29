/*
 * Keeps one ad unit's state while the network's events come in, and reports finished loads and
 * shows to the owning CorvaneAd. A load answer enters through OnComplateLoad, which either
 * schedules another try or passes the id to CallAdLoaded. Show events gather as flags in
 * showResult; those that end the show go on to OnComplateShow, which settles the answer and calls
 * CallAdComplate. The waiting callback is not called here: that happens when the manager's queue
 * reaches the instance.
 */
#include "framework/sdk/AdInst.h"

#include "engine/core/Engine.h"
#include "framework/core/MonoCenter.h"
#include "framework/sdk/CorvaneAd.h"

#include <algorithm>
#include <functional>

namespace Corvane {

AdInst::AdInst(AdType pType, std::string pId) : curType(pType), id(std::move(pId)) {}

void AdInst::Load() {
    lifeState = AdLifeState::Loading;
}

void AdInst::ReLoad(int pDelay) {
    // Set before the wait begins: AddRequestLoad accepts only None, so no second load can be
    // queued meanwhile.
    lifeState = AdLifeState::Loading;
    // The instance may be gone by then (its manager's engine ended): the handle then goes quiet.
    engine::Handle<AdInst> self(this);
    MonoCenter::RunInGameThread(
        [self] {
            if (AdInst* inst = self.Get()) {
                inst->Load();
            }
        },
        static_cast<float>(pDelay));
}

void AdInst::Show() {
    // The instance serves show after show; a ReceivedReward flag left from the last one would make
    // the next OnComplateShow answer as if rewarded.
    errorCode = AdErrorCode::None;
    showResult = AdShowResult::None;
}

void AdInst::CloseNative() {}

void AdInst::OnAdExpire() {
    // This code lasts only if a reward came first; otherwise OnComplateShow replaces it with
    // NoImpressionData.
    errorCode = AdErrorCode::ShowErr;
    showResult |= AdShowResult::Expire;
    OnComplateShow();
}

void AdInst::OnAdShown() {
    showResult |= AdShowResult::Shown;
}

void AdInst::OnAdClicked() {
    showResult |= AdShowResult::Clicked;
}

void AdInst::OnAdFailedToPlay() {
    errorCode = AdErrorCode::ShowErr;
    showResult |= AdShowResult::FailedToPlay;
    OnComplateShow();
}

void AdInst::OnAdReceivedReward() {
    // Has to arrive before the event that ends the show, because OnComplateShow reads this flag
    // once to choose the answer.
    showResult |= AdShowResult::ReceivedReward;
}

void AdInst::OnAdClosed() {
    showResult |= AdShowResult::Closed;
    OnComplateShow();
}

void AdInst::OnAdDirectClosed() {
    showResult |= AdShowResult::Closed;
}

void AdInst::OnAdImpression() {
    showResult |= AdShowResult::Impression;
}

bool AdInst::HasAd() const {
    return lifeState == AdLifeState::Loaded || lifeState == AdLifeState::RequestReady;
}

void AdInst::OnComplateLoad(AdLoadResult pResult) {
    if (engine::Engine* running = engine::Engine::TryCurrent()) {
        // Recorded before CallAdLoaded queues the instance, since UpdateFrame compares
        // lastLoadFrame with the current frame.
        lastLoadTime = static_cast<float>(running->GetClock().GameTime());
        lastLoadFrame = running->GetClock().FrameCount();
    }
    if (pResult == AdLoadResult::Failed) {
        ReLoad(nextReloadTime());
        return;
    }
    lifeState = AdLifeState::Loaded;
    if (runtime != nullptr) {
        runtime->CallAdLoaded(id);
    }
    sNextReloadIndex = 0;
}

void AdInst::OnComplateShow() {
    if (lifeState != AdLifeState::RequestShow) {
        return;
    }
    lifeState = AdLifeState::Complate;
    if (!HasFlag(showResult, AdShowResult::ReceivedReward)) {
        errorCode = AdErrorCode::NoImpressionData;
    }
    if (runtime != nullptr) {
        runtime->CallAdComplate(id);
    }
}

void AdInst::OnShowUnavailable() {
    if (lifeState != AdLifeState::RequestShow) {
        return;
    }
    lifeState = AdLifeState::Complate;
    // Set here without going through OnComplateShow, which would turn ShowErr into
    // NoImpressionData.
    errorCode = AdErrorCode::ShowErr;
    showResult |= AdShowResult::Failure;
    if (runtime != nullptr) {
        runtime->CallAdComplate(id);
    }
}

int AdInst::nextReloadTime() {
    const int last = static_cast<int>(sReloadTime.size()) - 1;
    // After the last wait the index stands at 5, so it is clamped to 4 and gives 15 again.
    // Failures in a row wait 3, 8, 10, 12, 15, 15 seconds, counted across all instances: two units
    // failing one after the other wait 3 and 8.
    sNextReloadIndex = std::clamp(sNextReloadIndex, 0, last);
    const int delay = sReloadTime[static_cast<size_t>(sNextReloadIndex)];
    ++sNextReloadIndex;
    return delay;
}

std::size_t AdInst::GetHashCode() const {
    // Leaving the type out still agrees with Equals, as equal instances share their id.
    return std::hash<std::string>{}(id);
}

std::string AdInst::ToString() const {
    // The namespace is spelled out because the member ToString hides the free function.
    return "[type=" + Corvane::ToString(curType) + "|id=" + id + "]";
}

} // namespace Corvane
