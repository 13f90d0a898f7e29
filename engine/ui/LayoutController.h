#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Base of the UI components whose rectangles settle in the frame's layout phase, after every
/// LateUpdate: layout groups and scroll views. While active and enabled it takes part in the engine's
/// LayoutSystem.
class LayoutController : public UIBehaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Settles the rectangles this component controls from the frame's final positions and sizes.
    virtual void SettleLayout() = 0;
};

} // namespace engine
