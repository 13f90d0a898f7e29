#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Error codes that the mediation SDK hands to its failure call-backs.
enum class MediationError : int {
    /// No network had an advert for the request.
    NoFill = 1,
    /// The SDK has not been initialised yet.
    NotInitialized = 2,
    /// A show was asked for an ad unit with no advert ready.
    AdNotReady = 3,
    /// A show was asked while another advert is on screen.
    AlreadyShowing = 4,
    /// The advert was ready but could not be played.
    DisplayFailed = 5,
};

/// The call-backs of the mediation SDK. Each names the ad unit it concerns; an empty function is not
/// called. They arrive on the main thread in a later frame than the call that caused them.
struct MediationListener {
    std::function<void()> sdkInitialized;

    std::function<void(const std::string& adUnitId)> interstitialLoaded;
    std::function<void(const std::string& adUnitId, MediationError error)> interstitialLoadFailed;
    std::function<void(const std::string& adUnitId)> interstitialDisplayed;
    std::function<void(const std::string& adUnitId, MediationError error)> interstitialDisplayFailed;
    std::function<void(const std::string& adUnitId)> interstitialClicked;
    std::function<void(const std::string& adUnitId)> interstitialHidden;

    std::function<void(const std::string& adUnitId)> rewardedLoaded;
    std::function<void(const std::string& adUnitId, MediationError error)> rewardedLoadFailed;
    std::function<void(const std::string& adUnitId)> rewardedDisplayed;
    std::function<void(const std::string& adUnitId, MediationError error)> rewardedDisplayFailed;
    std::function<void(const std::string& adUnitId)> rewardedClicked;
    std::function<void(const std::string& adUnitId)> rewardedHidden;
    /// The player earned the reward; label and amount as configured for the ad unit.
    std::function<void(const std::string& adUnitId, const std::string& label, int amount)>
        rewardedReceivedReward;
};

/// The advert mediation SDK: one SDK key, one initialisation, then loads and shows of interstitial and
/// rewarded adverts by ad unit id. LocalMediation stands in for it on the desktop. Main thread only.
class Mediation {
public:
    virtual ~Mediation() = default;

    /// Adds a set of call-backs; returns an id for RemoveListener. Listeners are called in the order added.
    virtual int AddListener(MediationListener listener) = 0;
    virtual void RemoveListener(int id) = 0;

    /// The SDK key of the application; must be set before Initialize.
    virtual void SetSdkKey(std::string_view key) = 0;
    /// Starts the SDK; sdkInitialized follows in a later frame.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    /// Loads an interstitial advert for the ad unit; interstitialLoaded or interstitialLoadFailed follows.
    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    /// Whether the ad unit holds an interstitial that can be shown now.
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    /// Shows the ad unit's interstitial: interstitialDisplayed, then interstitialHidden when the player
    /// leaves it; interstitialDisplayFailed instead when it cannot be shown.
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;

    /// Loads a rewarded advert for the ad unit; rewardedLoaded or rewardedLoadFailed follows.
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    /// Whether the ad unit holds a rewarded advert that can be shown now.
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    /// Shows the ad unit's rewarded advert: rewardedDisplayed, then rewardedReceivedReward (when watched
    /// to the end) and rewardedHidden; rewardedDisplayFailed instead when it cannot be shown.
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;
};

} // namespace engine
