#pragma once

#include "engine/base/Handle.h"
#include "framework/core/ActionDo.h"
#include "framework/sdk/AdErrorCode.h"
#include "framework/sdk/AdLifeState.h"
#include "framework/sdk/AdLoadResult.h"
#include "framework/sdk/AdShowResult.h"
#include "framework/sdk/AdType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane {

class CorvaneAd;

/// The answer to a show request: AdErrorCode::None when the advert was watched to its reward.
using AdShowCallback = ActionDo::EventCallback<AdErrorCode>;

/// One ad unit of the ad manager: its place in the load and show cycle, what its current show has seen,
/// and the caller waiting for the show's answer. Adapters subclass it per advert type to turn Load() and
/// Show() into network calls, and turn the network's events back into the OnAd... operations. The base
/// never loads anything (Load only marks it loading). Owned by its manager; main thread only.
class AdInst : public engine::Tracked {
public:
    /// Waits after consecutive failed loads, in seconds; the last one repeats.
    static constexpr std::array<int, 5> sReloadTime = {3, 8, 10, 12, 15};
    /// Position in sReloadTime of the next wait, shared by every instance: a success anywhere restarts it.
    static inline int sNextReloadIndex = 0;

    AdInst(AdType pType, std::string pId);
    ~AdInst() override = default;
    AdInst(const AdInst&) = delete;
    AdInst& operator=(const AdInst&) = delete;

    AdType curType;
    /// The ad unit id.
    std::string id;
    AdLifeState lifeState = AdLifeState::None;
    AdErrorCode errorCode = AdErrorCode::None;
    AdShowResult showResult = AdShowResult::None;
    /// The caller waiting for the current show's answer (empty when none waits).
    AdShowCallback callback;
    /// The manager that owns this instance.
    CorvaneAd* runtime = nullptr;
    /// Game time of the last load answer, in seconds.
    float lastLoadTime = 0.0f;
    /// Engine frame of the last load answer (-1 before the first); its loaded event waits for a later one.
    int64_t lastLoadFrame = -1;

    /// Starts a network load: the state becomes Loading.
    virtual void Load();
    /// Marks the instance loading and loads again after pDelay seconds of game time.
    virtual void ReLoad(int pDelay);
    /// Starts a show: clears the error code and what the last show saw.
    virtual void Show();
    virtual void CloseNative();
    /// The advert expired on screen: ShowErr, Expire, and the show completes.
    virtual void OnAdExpire();
    virtual void OnAdShown();
    virtual void OnAdClicked();
    /// The advert failed to play: ShowErr, FailedToPlay, and the show completes.
    virtual void OnAdFailedToPlay();
    virtual void OnAdReceivedReward();
    /// The player left the advert: Closed, and the show completes.
    virtual void OnAdClosed();
    /// Closed without completing the show.
    virtual void OnAdDirectClosed();
    virtual void OnAdImpression();
    /// Whether an advert is loaded and waiting to be shown.
    virtual bool HasAd() const;

    /// The network answered a load: a success makes the advert ready (queued for its loaded event) and
    /// restarts the back-off; a failure loads again after the next back-off wait.
    void OnComplateLoad(AdLoadResult pResult);
    /// Ends the show under way and queues its answer: None when the reward was received, NoImpressionData
    /// otherwise. Ignored unless a show is under way, so late or repeated events change nothing.
    void OnComplateShow();
    /// The network had no advert to show when asked: the show under way ends at once with ShowErr, so the
    /// caller is answered and the instance loads again. Ignored unless a show is under way.
    void OnShowUnavailable();

    /// The next back-off wait in seconds; advances the shared position (it stays on the last wait).
    static int nextReloadTime();

    /// Same type and same ad unit id.
    bool Equals(const AdInst& pOther) const { return curType == pOther.curType && id == pOther.id; }
    bool operator==(const AdInst& pOther) const { return Equals(pOther); }
    /// The hash of the ad unit id.
    std::size_t GetHashCode() const;
    /// "[type=Reward|id=...]".
    std::string ToString() const;
};

} // namespace Corvane
