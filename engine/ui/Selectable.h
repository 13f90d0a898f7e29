#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Base of the controls a player operates (buttons, toggles, sliders, input fields). A control that is
/// not interactable still catches taps through its graphics (they do not reach the table behind it) but
/// does nothing with them.
class Selectable : public UIBehaviour {
public:
    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool value) { mInteractable = value; }
    /// Interactable itself, active and enabled, and allowed by every canvas group above it.
    bool IsInteractable() const;

private:
    bool mInteractable = true;
};

} // namespace engine
