#include "framework/ui/UValueListener.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/ui/ListenerGet.h"

namespace Corvane {

UValueListener* UValueListener::Get(engine::SceneObject* pGo) {
    return GetOrAddListener<UValueListener>(pGo);
}

void UValueListener::Start() {
    // The widget lives on the same object as the listener, so the listener is gone before the widget
    // calls it; the handle still guards against a listener destroyed on its own.
    engine::Handle<UValueListener> self(this);
    engine::SceneObject& go = Object();
    if (auto* input = go.GetComponent<engine::InputField>()) {
        input->OnValueChanged().AddListener([self](const std::string& text) {
            if (self.Get() != nullptr && self->strChanged) {
                self->strChanged(text);
            }
        });
    } else if (auto* slider = go.GetComponent<engine::Slider>()) {
        slider->OnValueChanged().AddListener([self](float value) {
            if (self.Get() != nullptr && self->floatChanged) {
                self->floatChanged(value);
            }
        });
    } else if (auto* toggle = go.GetComponent<engine::Toggle>()) {
        toggle->OnValueChanged().AddListener([self](bool on) {
            if (self.Get() != nullptr && self->boolChanged) {
                self->boolChanged(on);
            }
        });
    } else if (auto* scroll = go.GetComponent<engine::ScrollRect>()) {
        scroll->OnValueChanged().AddListener([self](engine::Vector2 position) {
            if (self.Get() != nullptr && self->vec2Changed) {
                self->vec2Changed(position);
            }
        });
    }
}

} // namespace Corvane
