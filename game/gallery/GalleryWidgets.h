#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

/// Small builders of the kit gallery's widgets, made in code on the current engine. Positions are
/// offsets of the widget's centre from its parent's centre, in reference pixels.
class GalleryWidgets {
public:
    /// An empty rectangle.
    static engine::SceneObject* Rect(engine::SceneObject* parent, const std::string& name,
                                     engine::Vector2 center, engine::Vector2 size);
    /// A flat-coloured rectangle that lets taps through.
    static engine::SceneObject* Panel(engine::SceneObject* parent, const std::string& name,
                                      engine::Vector2 center, engine::Vector2 size, engine::Color color);
    /// A centred line of text.
    static engine::Text* Label(engine::SceneObject* parent, const std::string& name, engine::Vector2 center,
                               engine::Vector2 size, const std::string& text, int fontSize,
                               engine::Color color = engine::Color::White());
    /// A labelled button that runs onClick when tapped.
    static engine::SceneObject* Button(engine::SceneObject* parent, const std::string& name,
                                       engine::Vector2 center, engine::Vector2 size, const std::string& label,
                                       engine::Color color, std::function<void()> onClick);
};
