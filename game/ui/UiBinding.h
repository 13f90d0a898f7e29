#pragma once

#include "engine/base/Handle.h"

#include <functional>
#include <string_view>

namespace engine {
class SceneObject;
}

/// Wiring of the game screen's buttons, shared by the popups and the screen's controller.
namespace UiBinding {

/// Runs `onClick` on every tap of the button on `target`; false, with a log line naming `owner` and
/// `path` (what was looked up), when `target` is null or carries no button. The caller keeps `onClick`
/// safe to run for as long as the button lives (capture handles, not pointers).
bool OnClick(engine::SceneObject* target, std::string_view owner, std::string_view path,
             std::function<void()> onClick);
/// OnClick on the descendant of `root` at `path`.
bool OnChildClick(engine::SceneObject& root, std::string_view path, std::function<void()> onClick);

/// A tap action that runs `action` on `owner` while the owner lives (it may go before its button).
template <class T> std::function<void()> Call(T& owner, void (T::*action)()) {
    engine::Handle<T> self(&owner);
    return [self, action] {
        if (T* target = self.Get()) {
            (target->*action)();
        }
    };
}

} // namespace UiBinding
