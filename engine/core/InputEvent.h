#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// Kinds of events in the input stream. Press, Drag and Release come from the pointer (mouse or touch);
/// Layout and Repaint are sent once each per frame, after the pointer events.
enum class InputEventType { Press, Drag, Release, Layout, Repaint };

/// One event of the input stream. Positions are in the 720 x 1280 reference frame, origin at the bottom
/// left, y up.
struct InputEvent {
    InputEventType type = InputEventType::Layout;
    Vector2 position;
    /// Duration of the frame in which the event is delivered, in seconds.
    float frameDelta = 0.0f;
};

/// Pointer state as seen while the current event is delivered.
struct PointerState {
    bool down = false;
    Vector2 position;
    /// Number of fingers on the screen (0 or 1 for a mouse).
    int TouchCount() const { return down ? 1 : 0; }
};

} // namespace engine
