#pragma once

#include "framework/sdk/CorvaneAd.h"

#include <string>

namespace engine {
class Mediation;
enum class MediationError : int;
} // namespace engine

namespace Corvane::Internal {

/// The adapter of the advert mediation SDK (the engine's MediationService): interstitial units become
/// MaxFullInst, rewarded units MaxRewardInst, other types plain AdInst that never load. The SDK's
/// call-backs name the ad unit; a call-back for an id without an instance is ignored.
class MaxRuntime : public CorvaneAd {
public:
    MaxRuntime() = default;

    /// The mediation SDK of the running engine, or nullptr (and an error line) when no engine runs.
    static engine::Mediation* Sdk();

    void OnSdkInitializedEvent();
    void OnInterstitialLoadedEvent(const std::string& pId);
    void OnInterstitialFailedEvent(const std::string& pId, engine::MediationError pError);
    void OnInterstitialFiledToPlayEvent(const std::string& pId, engine::MediationError pError);
    void OnInterstitialDismissedEvent(const std::string& pId);
    void OnRewardedVideoLoadedEvent(const std::string& pId);
    void OnRewardedVideoFailedEvent(const std::string& pId, engine::MediationError pError);
    void OnRewardedVideoFailedToPlayEvent(const std::string& pId, engine::MediationError pError);
    void OnRewardedVideoShownEvent(const std::string& pId);
    void OnRewardedVideoClickedEvent(const std::string& pId);
    void OnRewardedVideoClosedEvent(const std::string& pId);
    void OnRewardedVideoReceivedRewardEvent(const std::string& pId);

protected:
    /// Subscribes the handlers, sets the SDK key of the configuration asset's mediation row and starts
    /// the SDK. Without that key the SDK is not started and the game has no adverts.
    void OnInit() override;
    std::unique_ptr<AdInst> InstProvider(AdType pType, const std::string& pId) override;
};

} // namespace Corvane::Internal
