#pragma once

#include "game/ui/EffTipsAnim.h"

/// The no-network notice: a plain popup that closes on its "btn_close" button as well as on "noThanks".
class PopOpps : public engine::ComponentOf<PopOpps, EffTipsAnim> {
public:
    /// The popup's creation step, then binds "btn_close" to the out-animation.
    void Awake() override;
};
