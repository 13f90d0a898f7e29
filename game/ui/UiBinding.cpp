/*
 * Looks up a button and attaches a tap action to it, treating a failed lookup as a logged,
 * non-fatal result.
 */
#include "game/ui/UiBinding.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <string>

namespace UiBinding {

bool OnClick(engine::SceneObject* target, std::string_view owner, std::string_view path,
             std::function<void()> onClick) {
    engine::Button* button = target != nullptr ? target->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        engine::Log::Warning(std::string(owner) + ": no button \"" + std::string(path) +
                             "\"; its taps do nothing");
        return false;
    }
    button->OnClick().AddListener(std::move(onClick));
    return true;
}

bool OnChildClick(engine::SceneObject& root, std::string_view path, std::function<void()> onClick) {
    // A path that matches nothing arrives in OnClick as null, so it is reported in the same way as
    // an object without a button.
    return OnClick(root.FindChild(path), "\"" + root.Name() + "\"", path, std::move(onClick));
}

} // namespace UiBinding
