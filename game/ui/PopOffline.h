#pragma once

#include "game/ui/EffTipsAnim.h"

namespace engine {
class Text;
}

/// The offline-recovery popup: tells the player how long they were away and how many balls came back
/// meanwhile; "btn_confirm" closes it and hands the balls over.
class PopOffline : public engine::ComponentOf<PopOffline, EffTipsAnim> {
public:
    /// The popup's creation step, then takes "offline_time" and "addCount" and binds "btn_confirm".
    void Awake() override;
    /// Writes the balls added and the time away into the texts, then opens the popup.
    void PlayInAnim() override;

    engine::Handle<engine::Text> offline_time;
    engine::Handle<engine::Text> addCount;
    engine::Handle<engine::SceneObject> btn_confirm;

private:
    /// Closes the popup and sets the ball counter from the offline credit.
    void OnConfirmClick();
};
