#pragma once

#include "game/ui/EffTipsAnim.h"

/// The popup animation of the full-screen zodiac panel: a plain 0.1 s scale in and out, with no fade and
/// no delay on "noThanks". Closing the panel also clears every sign's "new" mark.
class MakeFullEffTipsAnim : public engine::ComponentOf<MakeFullEffTipsAnim, EffTipsAnim> {
public:
    /// Scales the panel to 1 over 0.1 s and plays "click".
    void PlayInAnim() override;
    /// Scales the panel to 0 over 0.1 s, plays "click" and clears the "new" marks of the zodiac tiles.
    void PlayOutAnim() override;
};
