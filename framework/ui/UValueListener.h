#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <string>

namespace Corvane {

/// Forwards the value changes of the first widget found on its object: an input field's text
/// (strChanged), a slider's value (floatChanged), a toggle's state (boolChanged) or a scroll view's
/// position (vec2Changed). It hooks the widget on its first frame.
class UValueListener : public engine::ComponentOf<UValueListener> {
public:
    /// The listener on the object, attached when missing.
    static UValueListener* Get(engine::SceneObject* pGo);

    void Start() override;

    std::function<void(bool)> boolChanged;
    std::function<void(const std::string&)> strChanged;
    std::function<void(float)> floatChanged;
    std::function<void(engine::Vector2)> vec2Changed;
};

} // namespace Corvane
