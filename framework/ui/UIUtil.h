#pragma once

#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace Corvane {

/// Small helpers for interface objects and rich text.
class UIUtil {
public:
    /// Makes the object's graphic catch taps, when it has one.
    static void AddRaycastTarget(engine::SceneObject* obj);
    /// "<size=S>msg</size>".
    static std::string WrapSize(int size, std::string_view msg);
    /// "<color=#C>msg</color>", C a hex colour without the "#".
    static std::string WrapColor(std::string_view color, std::string_view msg);
};

} // namespace Corvane
