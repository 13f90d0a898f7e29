#pragma once

#include "game/ui/EffTipsAnim.h"

/// The settings popup: switches for sound and vibration and two help buttons that show the party-time
/// and jackpot guides. It appears and disappears by switching its object on and off, without animation.
/// The switches are not stored: every start begins with sound and vibration on.
class PopSetting : public engine::ComponentOf<PopSetting, EffTipsAnim> {
public:
    /// Milliseconds of the vibration that confirms vibration was switched on.
    static constexpr int kVibrateMilliseconds = 100;

    /// The popup's creation step, then takes the six switch parts and binds the six buttons.
    void Awake() override;
    /// Switches the popup on and plays "click".
    void PlayInAnim() override;
    /// Switches the popup off and plays "click".
    void PlayOutAnim() override;

    bool musicOpen = true;
    bool shakeOpne = true;
    engine::Handle<engine::SceneObject> musicBtnOpenCirle;
    engine::Handle<engine::SceneObject> musicBtnCloseCirle;
    engine::Handle<engine::SceneObject> musicBgClose;
    engine::Handle<engine::SceneObject> shakeBtnOpenCirle;
    engine::Handle<engine::SceneObject> shakeBtnCloseCirle;
    engine::Handle<engine::SceneObject> shakeBgClose;

private:
    void OnMusicClose();
    void OnMusicOpen();
    void OnShakeClose();
    void OnShakeOpen();
    void OnPartyTimeHelp();
    void OnJackpotHelp();
};
