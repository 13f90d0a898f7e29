#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A control that raises OnClick when it is tapped: pressed and released on it without the press turning
/// into a drag of something else.
class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<>& OnClick() { return mOnClick; }

    void OnPointerClick(const PointerEventData& data) override;

private:
    UiEvent<> mOnClick;
};

} // namespace engine
