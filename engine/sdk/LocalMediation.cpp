/*
 * Imitates an advert mediation SDK: random draws against the knobs decide whether loads fill and
 * shows fail, and the answers reach listeners as events in a later frame. Requests put events on
 * one pending list through Queue; OnFrameBegin takes out those that are due and passes them to
 * Deliver, which updates the state and then tells the listeners. Both advert formats share the
 * list and the single showing slot, while load state is kept per format and ad unit. A load needs
 * an answered Initialize, and a show needs a finished load.
 */
#include "engine/sdk/LocalMediation.h"

#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/MediationScreen.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace engine {

namespace {

// What a watched rewarded advert reports paying; the stand-in has one reward for every ad unit.
constexpr const char* kRewardLabel = "reward";
constexpr int kRewardAmount = 1;

// The whole text has to be a number: for "0.5s" from_chars reads 0.5 but stops at the "s", so ptr
// is not at the end and the fallback is used. A missing setting gives the fallback without a
// warning.
float ReadFloat(const DeploymentSettings& settings, std::string_view key, float fallback) {
    std::optional<std::string> text = settings.Find(key);
    if (!text) {
        return fallback;
    }
    float value = 0.0f;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || ptr != end) {
        Log::Warning("LocalMediation: setting \"" + std::string(key) + "\" is not a number (\"" + *text +
                     "\"); using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

} // namespace

MediationKnobs MediationKnobs::FromSettings(const DeploymentSettings& settings) {
    MediationKnobs knobs;
    // Each knob's own default is passed as its fallback. Shares are clamped to [0, 1] and times to
    // zero or more, so a fillRate of 1.5 acts as 1 and a loadLatency of -2 as 0.
    knobs.fillRate = std::clamp(ReadFloat(settings, "sdk.mediation.fillRate", knobs.fillRate), 0.0f, 1.0f);
    knobs.loadLatency = std::max(0.0f, ReadFloat(settings, "sdk.mediation.loadLatency", knobs.loadLatency));
    knobs.advertLength =
        std::max(0.0f, ReadFloat(settings, "sdk.mediation.advertLength", knobs.advertLength));
    knobs.displayFailureShare = std::clamp(
        ReadFloat(settings, "sdk.mediation.displayFailureShare", knobs.displayFailureShare), 0.0f, 1.0f);
    knobs.advertLifetime =
        std::max(0.0f, ReadFloat(settings, "sdk.mediation.advertLifetime", knobs.advertLifetime));
    if (std::optional<std::string> text = settings.Find("sdk.mediation.seed")) {
        // Parsed into a separate variable so that text such as "12x", which fails only at its end,
        // leaves the default seed untouched.
        uint64_t seed = 0;
        const char* end = text->data() + text->size();
        auto [ptr, ec] = std::from_chars(text->data(), end, seed);
        if (ec != std::errc() || ptr != end) {
            Log::Warning("LocalMediation: setting \"sdk.mediation.seed\" is not a whole number (\"" + *text +
                         "\"); using " + std::to_string(knobs.seed));
        } else {
            knobs.seed = seed;
        }
    }
    return knobs;
}

// The engine is held by reference and keeps this object registered until the destructor, so it
// must outlive it.
LocalMediation::LocalMediation(Engine& engine, MediationKnobs knobs, bool recording)
    : mEngine(engine), mKnobs(knobs), mRecording(recording), mRandom(knobs.seed) {
    mEngine.AddModule(this);
}

LocalMediation::~LocalMediation() {
    mEngine.RemoveModule(this);
    // Gone with the scenes when the engine ends; a stand-in replaced during a run takes its view along.
    if (MediationScreen* screen = mScreen.Get()) {
        mEngine.Destroy(&screen->Object());
    }
}

int LocalMediation::AddListener(MediationListener listener) {
    // Ids count up and are not handed out again, so removing with an old id cannot hit a newer
    // listener.
    const int id = mNextListenerId++;
    mListeners.emplace_back(id, std::move(listener));
    return id;
}

void LocalMediation::RemoveListener(int id) {
    std::erase_if(mListeners, [id](const auto& entry) { return entry.first == id; });
}

// Takes effect from the next use. The random sequence is not restarted by a new seed, and queued
// events keep their due times, but a new advertLifetime applies at once to adverts already held.
void LocalMediation::SetKnobs(MediationKnobs knobs) {
    mKnobs = knobs;
}

void LocalMediation::Record(std::string_view name, std::string_view argument) {
    if (mRecording) {
        const Clock& clock = mEngine.GetClock();
        mCalls.push_back({std::string(name), std::string(argument), clock.GameTime(), clock.FrameCount()});
    }
}

std::vector<MediationCall> LocalMediation::CallsOf(std::string_view name) const {
    std::vector<MediationCall> calls;
    std::copy_if(mCalls.begin(), mCalls.end(), std::back_inserter(calls),
                 [name](const MediationCall& call) { return call.name == name; });
    return calls;
}

// ---- Operations -------------------------------------------------------------------------------------------

void LocalMediation::SetSdkKey(std::string_view key) {
    Record("SetSdkKey", key);
    mSdkKey = key;
}

void LocalMediation::Initialize() {
    Record("Initialize", "");
    if (mSdkKey.empty()) {
        Log::Error("LocalMediation: Initialize without an SDK key; the SDK stays uninitialised");
        return;
    }
    if (mInitializing) {
        return; // the answer already on its way serves this call too
    }
    // Initialising again answers again, as the SDK does for a late caller.
    mInitializing = true;
    // The format and the empty ad unit are fillers; delivery of Initialized uses neither.
    Queue(EventKind::Initialized, Format::Interstitial, "", 0.0);
}

void LocalMediation::LoadInterstitial(std::string_view adUnitId) {
    Record("LoadInterstitial", adUnitId);
    Load(Format::Interstitial, adUnitId);
}

bool LocalMediation::IsInterstitialReady(std::string_view adUnitId) const {
    return IsReady(Format::Interstitial, adUnitId);
}

void LocalMediation::ShowInterstitial(std::string_view adUnitId) {
    Record("ShowInterstitial", adUnitId);
    Show(Format::Interstitial, adUnitId);
}

void LocalMediation::LoadRewardedAd(std::string_view adUnitId) {
    Record("LoadRewardedAd", adUnitId);
    Load(Format::Rewarded, adUnitId);
}

bool LocalMediation::IsRewardedAdReady(std::string_view adUnitId) const {
    return IsReady(Format::Rewarded, adUnitId);
}

void LocalMediation::ShowRewardedAd(std::string_view adUnitId) {
    Record("ShowRewardedAd", adUnitId);
    Show(Format::Rewarded, adUnitId);
}

void LocalMediation::Load(Format format, std::string_view adUnitId) {
    if (!mInitialized) {
        Log::Warning("LocalMediation: load of ad unit \"" + std::string(adUnitId) +
                     "\" before initialisation");
        // The failure is queued without touching mUnits, so a load made too early leaves no unit
        // marked as loading.
        Queue(EventKind::LoadFailed, format, adUnitId, 0.0, MediationError::NotInitialized);
        return;
    }
    // The key includes the format, so the same ad unit id can hold an interstitial and a rewarded
    // advert independently.
    Unit& unit = mUnits[UnitKey(format, std::string(adUnitId))];
    // No event of its own is queued: the answer to the load under way is the one answer for both
    // calls.
    if (unit.loading) {
        Log::Warning("LocalMediation: ad unit \"" + std::string(adUnitId) + "\" is already loading");
        return;
    }
    // The unit's loading flag stays false on this path, so Deliver leaves readySince alone:
    // loading again while an advert is held does not renew its lifetime.
    if (IsReady(format, adUnitId)) {
        Queue(EventKind::Loaded, format, adUnitId, 0.0); // the advert already held answers at once
        return;
    }
    // The flag can still be true here for an advert that has outlived its lifetime, since IsReady
    // judges age without changing the unit.
    unit.ready = false;
    unit.loading = true;
    // Drawn at the request, not at the answer, so a change of knobs during the latency does not
    // alter this load, and the order of calls decides which random value each one gets.
    const bool filled = mRandom.Value() < mKnobs.fillRate;
    Queue(filled ? EventKind::Loaded : EventKind::LoadFailed, format, adUnitId, mKnobs.loadLatency);
}

bool LocalMediation::IsReady(Format format, std::string_view adUnitId) const {
    auto it = mUnits.find(UnitKey(format, std::string(adUnitId)));
    if (it == mUnits.end() || !it->second.ready) {
        return false;
    }
    // A lifetime of 0 means no expiry. With a lifetime of 60 and readySince 100, the advert is
    // ready at 159.9 and no longer at 160.
    return mKnobs.advertLifetime <= 0.0f ||
           mEngine.GetClock().GameTime() - it->second.readySince < static_cast<double>(mKnobs.advertLifetime);
}

void LocalMediation::Show(Format format, std::string_view adUnitId) {
    // Tested before the unit is looked at, so an advert that is ready stays ready when another is
    // in the way.
    if (mShowing) {
        Queue(EventKind::DisplayFailed, format, adUnitId, 0.0, MediationError::AlreadyShowing);
        return;
    }
    if (!IsReady(format, adUnitId)) {
        Log::Warning("LocalMediation: show of ad unit \"" + std::string(adUnitId) +
                     "\" with no advert ready");
        Queue(EventKind::DisplayFailed, format, adUnitId, 0.0, MediationError::AdNotReady);
        return;
    }
    // Cleared before the failure draw, so a failed display also uses up the advert and a new load
    // is needed.
    mUnits[UnitKey(format, std::string(adUnitId))].ready = false; // an advert is shown once
    if (mRandom.Value() < mKnobs.displayFailureShare) {
        Queue(EventKind::DisplayFailed, format, adUnitId, 0.0, MediationError::DisplayFailed);
        return;
    }
    // Set now and not when Displayed is delivered, so a second Show in the same frame already
    // fails. It lasts until Hidden is delivered.
    mShowing = Showing{format, std::string(adUnitId)};
    // An hour of play shows adverts every few minutes; the first show says what the stand-in does.
    if (!mShownOnce) {
        mShownOnce = true;
        Log::Info("LocalMediation: showing the " +
                  std::string(format == Format::Rewarded ? "rewarded" : "interstitial") +
                  " advert of ad unit \"" + std::string(adUnitId) + "\" for " +
                  std::to_string(mKnobs.advertLength) + " s (later shows are not logged)");
    }
    // Without a screen, a rewarded show at time 100 with advertLength 5 has Displayed due at 100
    // and both Reward and Hidden at 105. The reward comes first because it is queued first, so
    // keep this order of calls.
    Queue(EventKind::Displayed, format, adUnitId, 0.0);
    if (format == Format::Rewarded) {
        Queue(EventKind::Reward, format, adUnitId, mKnobs.advertLength);
    }
    if (mOnScreen) {
        OpenScreen(format); // hidden when the player closes it
        return;
    }
    Queue(EventKind::Hidden, format, adUnitId, mKnobs.advertLength);
}

void LocalMediation::OpenScreen(Format format) {
    // The view is made on first need and reused; a null handle also covers one that has since been
    // destroyed.
    if (mScreen.Get() == nullptr) {
        mScreen = &MediationScreen::Create(mEngine);
    }
    // A rewarded advert can be left once it has paid; an interstitial at any time.
    const double closeAt = format == Format::Rewarded
                               ? mEngine.GetClock().GameTime() + static_cast<double>(mKnobs.advertLength)
                               : mEngine.GetClock().GameTime();
    // The screen keeps this callback, so it holds a handle and not a bare pointer: once this
    // object is gone, closing the screen does nothing here.
    const Handle<LocalMediation> self(this);
    mScreen->Open(closeAt, [self] {
        if (LocalMediation* mediation = self.Get()) {
            mediation->OnScreenClosed();
        }
    });
}

void LocalMediation::OnScreenClosed() {
    if (mShowing) {
        Queue(EventKind::Hidden, mShowing->format, mShowing->adUnitId, 0.0);
    }
}

// Closing before the reward is delivered forfeits it, as its pending event is removed. The slot
// stays taken until the new Hidden arrives; a second call before then replaces that Hidden, so
// listeners still hear of one.
bool LocalMediation::CloseShowing() {
    if (!mShowing) {
        return false;
    }
    CancelShowingEvents();
    Queue(EventKind::Hidden, mShowing->format, mShowing->adUnitId, 0.0);
    return true;
}

bool LocalMediation::ClickShowing() {
    if (!mShowing) {
        return false;
    }
    Queue(EventKind::Clicked, mShowing->format, mShowing->adUnitId, 0.0);
    return true;
}

std::string LocalMediation::ShowingAdUnit() const {
    return mShowing ? mShowing->adUnitId : std::string();
}

// ---- Delivery ---------------------------------------------------------------------------------------------

void LocalMediation::Queue(EventKind kind, Format format, std::string_view adUnitId, double delay,
                           MediationError error) {
    const Clock& clock = mEngine.GetClock();
    // The due time sets when an event may go out, the frame count keeps it out of the current
    // frame, and the growing order number settles ties.
    mPending.push_back({clock.GameTime() + delay, clock.FrameCount(), mNextOrder++, kind, format,
                        std::string(adUnitId), error});
}

// Needs mShowing to be set, as it is dereferenced without a test; CloseShowing checks it first.
void LocalMediation::CancelShowingEvents() {
    // The reward and the natural end of the advert on screen; its displayed event still comes first.
    std::erase_if(mPending, [this](const Pending& event) {
        return (event.kind == EventKind::Reward || event.kind == EventKind::Hidden) &&
               event.format == mShowing->format && event.adUnitId == mShowing->adUnitId;
    });
}

void LocalMediation::OnFrameBegin() {
    const Clock& clock = mEngine.GetClock();
    const double now = clock.GameTime();
    const int64_t frame = clock.FrameCount();
    // Due events are moved to their own list before delivery because listeners may load or show
    // from their handlers, which adds to mPending.
    std::vector<Pending> due;
    std::erase_if(mPending, [&](const Pending& event) {
        // The frame test makes answers asynchronous even with no delay: an event queued in frame
        // 10 with delay 0 goes out in frame 11 at the earliest, never inside the call that caused
        // it.
        if (event.due <= now && event.queuedFrame < frame) {
            due.push_back(event);
            return true;
        }
        return false;
    });
    // One long frame can make several events due together; they go out by due time, then by
    // queueing order. std::sort is not stable, so the order number is needed for equal times.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Pending& event : due) {
        Deliver(event);
    }
}

// State changes come before the listeners are told, so a loaded handler can call Show at once and
// a hidden handler finds the showing slot free.
void LocalMediation::Deliver(const Pending& event) {
    switch (event.kind) {
    case EventKind::Initialized:
        mInitializing = false;
        mInitialized = true;
        break;
    case EventKind::Loaded:
    case EventKind::LoadFailed:
        // A NotInitialized failure belongs to no load in mUnits. If Initialize and a load are
        // called in one frame, Initialized is delivered first and its handler may start a real
        // load of the same unit; without this test the old failure, next in the batch, would end
        // that load.
        if (event.error != MediationError::NotInitialized) {
            Unit& unit = mUnits[UnitKey(event.format, event.adUnitId)];
            if (unit.loading) {
                unit.loading = false;
                unit.ready = event.kind == EventKind::Loaded;
                // The lifetime counts from delivery, not from the load request.
                unit.readySince = mEngine.GetClock().GameTime();
            }
        }
        break;
    case EventKind::Hidden:
        // Cleared before the screen is closed, so if closing runs the screen's callback,
        // OnScreenClosed finds nothing showing and queues no second Hidden.
        mShowing.reset();
        if (MediationScreen* screen = mScreen.Get(); screen != nullptr && screen->IsOpen()) {
            screen->Close(); // closed for the player (CloseShowing)
        }
        break;
    case EventKind::Displayed:
    case EventKind::DisplayFailed:
    case EventKind::Clicked:
    case EventKind::Reward:
        break;
    }
    // Listeners may add or remove listeners while being told.
    const std::vector<std::pair<int, MediationListener>> listeners = mListeners;
    // Because a copy is walked, a listener removed by an earlier handler is still told of this
    // event, and one added now first hears the next event.
    for (const auto& entry : listeners) {
        Notify(entry.second, event);
    }
}

void LocalMediation::Notify(const MediationListener& listener, const Pending& event) const {
    const bool rewarded = event.format == Format::Rewarded;
    const std::string& id = event.adUnitId;
    // Handlers are optional: an unset one is skipped.
    auto call = [](const auto& fn, const auto&... args) {
        if (fn) {
            fn(args...);
        }
    };
    switch (event.kind) {
    case EventKind::Initialized:
        call(listener.sdkInitialized);
        break;
    case EventKind::Loaded:
        call(rewarded ? listener.rewardedLoaded : listener.interstitialLoaded, id);
        break;
    case EventKind::LoadFailed:
        call(rewarded ? listener.rewardedLoadFailed : listener.interstitialLoadFailed, id, event.error);
        break;
    case EventKind::Displayed:
        call(rewarded ? listener.rewardedDisplayed : listener.interstitialDisplayed, id);
        break;
    case EventKind::DisplayFailed:
        call(rewarded ? listener.rewardedDisplayFailed : listener.interstitialDisplayFailed, id, event.error);
        break;
    case EventKind::Clicked:
        call(rewarded ? listener.rewardedClicked : listener.interstitialClicked, id);
        break;
    case EventKind::Reward:
        // There is no interstitial counterpart to choose, as Show queues Reward for the rewarded
        // format alone.
        call(listener.rewardedReceivedReward, id, std::string(kRewardLabel), kRewardAmount);
        break;
    case EventKind::Hidden:
        call(rewarded ? listener.rewardedHidden : listener.interstitialHidden, id);
        break;
    }
}

} // namespace engine
