#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Corvane {

/// An input field that puts the caret after the last character whenever the pointer is released over
/// it, so that a tap on a field being edited always goes on typing at the end.
class UInputField2 : public engine::ComponentOf<UInputField2, engine::InputField>,
                     public engine::IPointerUpHandler {
public:
    /// Moves the caret to the end when the release is over the field or one of its children.
    void OnPointerUp(const engine::PointerEventData& data) override;
};

} // namespace Corvane
