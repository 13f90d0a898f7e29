#pragma once

#include "game/ui/EffTipsAnim.h"

namespace engine {
class Text;
}

/// The offline-recovery popup: tells the player how long they were away and how many balls came back
/// meanwhile. Closing it, by "btn_confirm" or by "noThanks", hands the balls over: the popup has told
/// the player they were added, so no way of closing it may take them back.
class PopOffline : public engine::ComponentOf<PopOffline, EffTipsAnim> {
public:
    /// The popup's creation step, then takes "offline_time" and "addCount" and binds "btn_confirm".
    void Awake() override;
    /// Writes the balls added and the time away into the texts, then opens the popup.
    void PlayInAnim() override;
    /// Closes the popup and hands over the offline credit.
    void PlayOutAnim() override;

    engine::Handle<engine::Text> offline_time;
    engine::Handle<engine::Text> addCount;
    engine::Handle<engine::SceneObject> btn_confirm;

private:
    /// Closes the popup (which hands the balls over).
    void OnConfirmClick();
    /// Sets the ball counter from the offline credit; the credit is used up, so a second call adds nothing.
    static void CreditBalls();
};
