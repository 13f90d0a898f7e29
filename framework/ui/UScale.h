#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Corvane {

/// Shrinks its object to 0.95 while it is pressed.
class UScale : public engine::ComponentOf<UScale>,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler {
public:
    static constexpr float kPressedScale = 0.95f;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
};

} // namespace Corvane
