#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "framework/sdk/AdType.h"

namespace Corvane {

/// A test bench for adverts that the game does not call: Init turns on the self-served adverts (the list
/// "ac_android.json" on the file server of the deployment setting "adFileServerUrl") and starts the ad
/// manager with the AdTiming runtime and the units of "sdk.adtiming.rewardUnitId" and
/// "sdk.adtiming.fullUnitId"; the other operations forward to the manager and log the show answers.
/// When the game's SDK step has already started the manager, Init changes only the list address, which
/// takes effect for a manager whose network reports ready afterwards. Each operation may be bound to a
/// button (the optional fields below, paths from a scene file). Main thread only.
class TestAds : public engine::ComponentOf<TestAds> {
public:
    static constexpr const char* kListFile = "ac_android.json";
    static constexpr const char* kServerSetting = "adFileServerUrl";
    static constexpr const char* kRewardUnitSetting = "sdk.adtiming.rewardUnitId";
    static constexpr const char* kFullUnitSetting = "sdk.adtiming.fullUnitId";

    /// Buttons whose taps run Init, LoadFull, ShowFull, LoadReward and ShowReward; each may be unset.
    engine::ObjectRef<engine::SceneObject> initBtn;
    engine::ObjectRef<engine::SceneObject> loadFullBtn;
    engine::ObjectRef<engine::SceneObject> showFullBtn;
    engine::ObjectRef<engine::SceneObject> loadRewardBtn;
    engine::ObjectRef<engine::SceneObject> showRewardBtn;

    /// Wires the buttons that are set.
    void Awake() override;
    /// Stops listening to the manager.
    void OnDestroy() override;

    /// Listens to loaded adverts, sets the self-served list's address and starts the manager (see above).
    void Init();
    void LoadFull();
    /// Shows an interstitial and logs "ShowFull Result=" with the answer.
    void ShowFull();
    void LoadReward();
    /// Shows a rewarded advert and logs "ShowReward Result=" with the answer.
    void ShowReward();

    /// The list address for a file server address: the server, a "/" unless it ends with one, and the
    /// list file; "" for no server.
    static std::string ListUrl(std::string_view pServer);

private:
    void OnAdLoaded(AdType pType);

    bool mListening = false;
};

} // namespace Corvane
