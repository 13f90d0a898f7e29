#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Random.h"
#include "engine/core/EngineModule.h"
#include "engine/sdk/Mediation.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class DeploymentSettings;
class Engine;
class MediationScreen;

/// How the desktop stand-in of the mediation SDK behaves. Times are seconds of game time.
struct MediationKnobs {
    /// Share of loads that find an advert, 0 to 1.
    float fillRate = 1.0f;
    /// Time from a load request to its answer (answers never come before the next frame).
    float loadLatency = 1.0f;
    /// Time an advert stays on screen before it ends by itself.
    float advertLength = 5.0f;
    /// Share of shows of a ready advert that fail to display, 0 to 1.
    float displayFailureShare = 0.0f;
    /// Time a loaded advert stays ready; after it the ad unit reports no advert. 0: it never expires.
    float advertLifetime = 0.0f;
    /// Seed of the stand-in's own generator, so that fills and failures repeat from run to run.
    uint64_t seed = 1;

    /// The knobs of the deployment settings "sdk.mediation.*"; a missing or malformed value keeps its
    /// default (a malformed one is logged), shares are clamped to 0..1 and times to 0 or more.
    static MediationKnobs FromSettings(const DeploymentSettings& settings);
};

/// One operation asked of a recording LocalMediation: its name ("SetSdkKey", "Initialize",
/// "LoadInterstitial", "ShowInterstitial", "LoadRewardedAd", "ShowRewardedAd"), its argument ("" when it
/// has none) and when it was asked. Readiness queries are not recorded.
struct MediationCall {
    std::string name;
    std::string argument;
    double gameTime = 0.0;
    int64_t frame = 0;
};

/// The desktop stand-in for the advert mediation SDK. Loads answer after the load latency, filled at the
/// fill rate; a show puts the advert "on screen" for the advert length (displayed at once, then for a
/// rewarded advert the reward and hidden, for an interstitial hidden), and a share of shows fail to
/// display. The player's side of an advert on screen is CloseShowing and ClickShowing. Every call-back is
/// delivered on the main thread at the start of a later frame than the call that caused it, in the order
/// the events fall due. In recording mode every operation asked is kept for tests (Calls()).
///
/// On screen (SetOnScreen, for window runs) an advert shows its own full-screen view (MediationScreen): a
/// rewarded advert counts down the advert length, pays its reward at the end of it and then shows its close
/// button; an interstitial can be closed at once. Either is hidden only when the player closes it.
///
/// It is a module of the engine it is made with from construction to destruction; the engine must outlive
/// it. Main thread only.
class LocalMediation : public Mediation, public EngineModule, public Tracked {
public:
    LocalMediation(Engine& engine, MediationKnobs knobs, bool recording = false);
    ~LocalMediation() override;
    LocalMediation(const LocalMediation&) = delete;
    LocalMediation& operator=(const LocalMediation&) = delete;

    int AddListener(MediationListener listener) override;
    void RemoveListener(int id) override;
    void SetSdkKey(std::string_view key) override;
    void Initialize() override;
    bool IsInitialized() const override { return mInitialized; }
    void LoadInterstitial(std::string_view adUnitId) override;
    bool IsInterstitialReady(std::string_view adUnitId) const override;
    void ShowInterstitial(std::string_view adUnitId) override;
    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId) override;

    /// The player closes the advert on screen before its end: it is hidden without a reward. False when
    /// no advert is on screen.
    bool CloseShowing();
    /// The player taps the advert on screen: its clicked call-back follows. False when none is on screen.
    bool ClickShowing();
    /// The ad unit of the advert on screen, or "" when none is.
    std::string ShowingAdUnit() const;

    /// Whether adverts show their view and wait for the player to close them (false: they play unseen for
    /// the advert length and end by themselves). Applies to the shows that follow.
    void SetOnScreen(bool onScreen) { mOnScreen = onScreen; }
    bool OnScreen() const { return mOnScreen; }
    /// The view of on-screen adverts, or nullptr before the first of them.
    MediationScreen* Screen() const { return mScreen.Get(); }

    const MediationKnobs& Knobs() const { return mKnobs; }
    /// Changes the behaviour from now on (requests already answered keep their outcome). The generator
    /// is not reseeded.
    void SetKnobs(MediationKnobs knobs);

    bool Recording() const { return mRecording; }
    const std::vector<MediationCall>& Calls() const { return mCalls; }
    /// Recorded operations of this name, in order.
    std::vector<MediationCall> CallsOf(std::string_view name) const;

    FramePhases Phases() const override { return {FramePhase::FrameBegin}; }
    /// Delivers the call-backs that have fallen due.
    void OnFrameBegin() override;

private:
    enum class Format { Interstitial, Rewarded };
    enum class EventKind {
        Initialized,
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Clicked,
        Reward,
        Hidden
    };
    struct Unit {
        bool loading = false;
        bool ready = false;
        double readySince = 0.0;
    };
    struct Pending {
        double due = 0.0;
        int64_t queuedFrame = 0;
        uint64_t order = 0;
        EventKind kind = EventKind::Initialized;
        Format format = Format::Interstitial;
        std::string adUnitId;
        MediationError error = MediationError::NoFill;
    };
    struct Showing {
        Format format;
        std::string adUnitId;
    };
    using UnitKey = std::pair<Format, std::string>;

    void Record(std::string_view name, std::string_view argument);
    void Load(Format format, std::string_view adUnitId);
    bool IsReady(Format format, std::string_view adUnitId) const;
    void Show(Format format, std::string_view adUnitId);
    void Queue(EventKind kind, Format format, std::string_view adUnitId, double delay,
               MediationError error = MediationError::NoFill);
    void CancelShowingEvents();
    void OpenScreen(Format format);
    void OnScreenClosed();
    void Deliver(const Pending& event);
    void Notify(const MediationListener& listener, const Pending& event) const;

    Engine& mEngine;
    MediationKnobs mKnobs;
    bool mRecording;
    Random mRandom;
    std::string mSdkKey;
    bool mInitializing = false;
    bool mInitialized = false;
    std::map<UnitKey, Unit> mUnits;
    std::optional<Showing> mShowing;
    bool mShownOnce = false;
    bool mOnScreen = false;
    Handle<MediationScreen> mScreen;
    std::vector<Pending> mPending;
    uint64_t mNextOrder = 0;
    std::vector<std::pair<int, MediationListener>> mListeners;
    int mNextListenerId = 1;
    std::vector<MediationCall> mCalls;
};

} // namespace engine
