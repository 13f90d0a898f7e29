#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

/// The logic of one balance button of the game screen: adds a credited amount to the number the button
/// shows. The dollar button never shows more than 199.99, whatever the balance itself holds.
class ButtonBase : public engine::ComponentOf<ButtonBase> {
public:
    /// The highest number the dollar button shows.
    static constexpr double kDollarShownCap = 199.99;
    /// `type` of StartAwardAnimation for the dollar button (shown with two decimals).
    static constexpr int kDollarType = 1;

    /// Takes the child "Text".
    void Awake() override;

    /// Adds `newNumber` (dollars for the dollar button, else points) to the number shown; `type` 1 is
    /// the dollar button (capped at 199.99, two decimals), any other type shows the general number format.
    void StartAwardAnimation(float newNumber, int type);

    float ScaleXY = 1.5f;
    /// Seconds.
    float ScaleTime = 1.0f;
    engine::Sequence mScoreSequence;
    engine::Tween tweener;
    /// The button's child "Text".
    engine::Handle<engine::Text> currentScoreText;
};
