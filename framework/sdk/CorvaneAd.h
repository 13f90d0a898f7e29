#pragma once

#include "engine/base/Handle.h"
#include "framework/sdk/AdImpressionData.h"
#include "framework/sdk/AdInst.h"
#include "framework/sdk/AdRuntime.h"
#include "framework/sdk/AdShowResult.h"
#include "framework/sdk/AdType.h"
#include "framework/sdk/AdUnit.h"
#include "framework/sdk/SdkEvent.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane {

class TimerVo;
class UTimer;

/// The game's one entry to full-screen and rewarded adverts. One manager, of the adapter class of the
/// runtime given to Init, owns one AdInst per ad unit id. Every request goes through a first-in
/// first-out queue that the manager works off one request per frame (a frame timer of UTimer), so network
/// calls, answers and reloads never run inside the caller's frame. A finished show reloads its instance; a
/// failed load retries after a growing wait.
///
/// The manager belongs to the engine it was started on: it lives for that engine's life, and once that
/// engine is gone the next Init starts a new one. Main thread only.
class CorvaneAd : public engine::Tracked {
public:
    /// Raised, a frame after the network's answer, when an advert of that type is ready.
    static inline SdkEvent<AdType> onAdLoaded;
    /// Raised after a show answered None; the record is the manager's own and may be changed.
    static inline SdkEvent<AdImpressionData*> onAdShown;
    /// The runtime given to Init.
    static inline AdRuntime adRuntime = AdRuntime::Editor;
    /// What a normal finished show has seen: Shown, Closed and Impression (98).
    static constexpr AdShowResult standard =
        AdShowResult::Shown | AdShowResult::Closed | AdShowResult::Impression;
    /// Address of the self-served advert list; empty unless set.
    static inline std::string customAdUrl;
    /// Impression JSON text kept for the advertising platform's report; "" in this system.
    static inline std::string mopubJson;
    /// Makes the self-served rewarded instance when customAdUrl is set.
    using CustomInstProvider = std::function<std::unique_ptr<AdInst>()>;

    virtual ~CorvaneAd();
    CorvaneAd(const CorvaneAd&) = delete;
    CorvaneAd& operator=(const CorvaneAd&) = delete;

    // ---- Game-facing ----------------------------------------------------------------------------------

    /// Starts the manager once (per engine) with the adapter of pRuntime (Dummy: DummyRuntime, Max:
    /// MaxRuntime, any value outside 1-7: PcRuntime) and these ad units; pAutoLoad loads them all once
    /// the network is ready. A runtime without adapter is logged and leaves the manager absent.
    static void Init(AdRuntime pRuntime, std::vector<AdUnit> pUnits, bool pAutoLoad);
    /// The manager; before Init (or when Init found no adapter) a DummyRuntime without instances.
    static CorvaneAd& instance();

    /// Asks every instance to load (those already loading, loaded or showing are left alone).
    static void LoadAll();
    static void LoadVideo();
    static void LoadFull();
    static void LoadNative();
    /// Shows the first ready advert of the type; pCallback gets the answer (Loading at once when none is
    /// ready).
    static void ShowVideo(AdShowCallback pCallback);
    static void ShowFull(AdShowCallback pCallback);
    static void ShowNative(AdShowCallback pCallback);
    static bool HasVideo();
    static bool HasFull();
    static bool HasNative();
    /// Whether some instance of the type has an advert ready.
    static bool HasAd(AdType pType);
    /// The manager's impression record.
    static AdImpressionData& impressionData();
    /// Sets customAdUrl; it takes effect for a manager whose network becomes ready afterwards.
    static void SetCustomAds(std::string pUrl);
    /// Registers the maker of the self-served rewarded instance (an empty provider unregisters it).
    static void SetCustomInstProvider(CustomInstProvider pProvider);

    // ---- Adapter-facing -------------------------------------------------------------------------------

    /// The instance of this ad unit id, or nullptr.
    AdInst* GetInst(std::string_view pId) const;
    /// The network is ready: makes the instances, starts the frame pump and, with auto-load, loads them.
    void CallInitComplate();
    /// Queues the loaded event of the instance of this id (ignored for an unknown id).
    void CallAdLoaded(std::string_view pId);
    /// Queues the end of the show of the instance of this id (ignored for an unknown id).
    void CallAdComplate(std::string_view pId);

    /// Queues a load when the instance is idle (None); otherwise nothing.
    void AddRequestLoad(AdInst* pInst);
    /// Queues a show when the instance has an advert, keeping pCallback for the answer; otherwise answers
    /// at once: Loading, or NotInstance for no instance.
    void AddRequestShow(AdInst* pInst, AdShowCallback pCallback);
    void AddRequestReady(AdInst* pInst);
    void AddRequestFinish(AdInst* pInst);
    /// AddRequestLoad for every instance of the type, in creation order.
    void LoadWithType(AdType pType);
    /// AddRequestShow for the first instance of the type with an advert; Loading at once when none has.
    void ShowWithType(AdType pType, AdShowCallback pCallback);

    /// The instances in creation order.
    const std::vector<std::unique_ptr<AdInst>>& AllInst() const { return mAllInst; }
    /// Requests waiting in the queue.
    std::size_t RequestCount() const { return mRequesList.size(); }

protected:
    CorvaneAd() = default;

    /// The adapter starts its network; it calls CallInitComplate when the network is ready.
    virtual void OnInit() {}
    /// Makes the adapter's instance for one ad unit id.
    virtual std::unique_ptr<AdInst> InstProvider(AdType pType, const std::string& pId) = 0;

private:
    static inline std::unique_ptr<CorvaneAd> sInstance;
    static inline std::unique_ptr<CorvaneAd> sDummyInstance;
    static inline CustomInstProvider sCustomInstProvider;

    /// The started manager of the running engine, or nullptr (a manager whose engine is gone is dropped).
    static CorvaneAd* Started();
    void CreateInst();
    void AddInst(std::unique_ptr<AdInst> pInst);
    void Enqueue(AdInst* pInst);
    void RequestLoadAll();
    bool HasAdOfType(AdType pType) const;
    void UpdateFrame();
    void Finish(AdInst& pInst);

    std::deque<AdInst*> mRequesList;
    std::map<std::string, AdInst*, std::less<>> mValideInst;
    std::vector<std::unique_ptr<AdInst>> mAllInst;
    std::vector<AdUnit> mAllAdUnit;
    AdImpressionData mImpressData;
    bool mAutoLoad = false;
    /// The timer service of the engine the manager was started on; gone with that engine.
    engine::Handle<UTimer> mTimerHost;
    TimerVo* mPump = nullptr;
};

} // namespace Corvane
