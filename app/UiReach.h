#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

#include <optional>
#include <string>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace app {

/// What a player's finger reaches on the interface, for tools that tap it as a person would: what a tap at a
/// point lands on, and whether an object can be tapped at all.
class UiReach {
public:
    /// The object's path from its scene's root, names joined by "/" ("GameCanvas/pop_boost/noThanks").
    static std::string PathOf(const engine::SceneObject& object);
    /// The topmost UI widget that catches a tap at `point` (720 x 1280 reference frame), or nullptr when the
    /// tap goes through the interface to the table.
    static engine::SceneObject* HitAt(engine::Engine& engine, engine::Vector2 point);
    /// The object's rectangle on screen (reference frame), or nothing for an object outside the interface.
    static std::optional<engine::Rect> ScreenRect(const engine::SceneObject& object);
    /// Empty when a player can tap `object`: it is active and a tap at the centre of its part on screen is
    /// taken by it. Otherwise why not (inactive, off screen, or what the tap would land on instead).
    static std::string WhyUnreachable(engine::Engine& engine, const engine::SceneObject& object);
};

} // namespace app
