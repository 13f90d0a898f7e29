#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace displaytest {

/// An engine whose settings store lives in `dataDir`.
inline engine::EngineOptions DataDir(const std::string& dataDir) {
    engine::EngineOptions options;
    options.dataDir = dataDir;
    return options;
}

/// A digit display as the scene builds one: an object whose children are the places, units first, each
/// with a renderer for its digit face.
inline engine::SceneObject* MakeDisplay(engine::Engine& engine, const std::string& name, int places) {
    engine::SceneObject* display = engine.CreateObject(name);
    for (int i = 0; i < places; ++i) {
        engine.CreateObject(name + "_place" + std::to_string(i), display)
            ->AddComponent<engine::MeshRenderer>();
    }
    return display;
}

/// What a display shows, read the way a player reads it: the shown places from the highest down, each as
/// the digit of its face ("number/number_7" reads '7'; '?' for any other face). "" when nothing shows.
inline std::string Shown(const engine::SceneObject& display) {
    std::string text;
    for (size_t i = display.ChildCount(); i-- > 0;) {
        const engine::SceneObject& place = *display.Child(i);
        if (!place.ActiveSelf()) {
            continue;
        }
        const auto* renderer = place.GetComponent<engine::MeshRenderer>();
        const std::string face = renderer && renderer->GetMaterial() ? renderer->GetMaterial()->name : "";
        const std::string prefix = "number/number_";
        text += face.size() == prefix.size() + 1 && face.starts_with(prefix) ? face.back() : '?';
    }
    return text;
}

} // namespace displaytest
