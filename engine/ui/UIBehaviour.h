#pragma once

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

/// Base of the UI widgets: every widget lives on an object with a RectTransform (added at wake-up when
/// the object has none).
class UIBehaviour : public Component {
public:
    void Awake() override;

    /// The object's rectangle (added if missing).
    RectTransform& GetRectTransform() const;
    /// The topmost canvas above or on the object, or nullptr when the widget is outside any canvas.
    Canvas* RootCanvas() const;
};

} // namespace engine
