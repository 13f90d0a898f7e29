#pragma once

#include "engine/ui/Graphic.h"

/// An invisible graphic that catches taps everywhere inside its rectangle, to block or receive them
/// without drawing anything.
class UGraphic : public engine::ComponentOf<UGraphic, engine::Graphic> {
public:
    UGraphic() { mColor = engine::Color(1.0f, 1.0f, 1.0f, 0.0f); }

protected:
    void AddGeometry(engine::UiDrawList& list, const engine::UiTransform& toScreen,
                     float alpha) const override;
};
