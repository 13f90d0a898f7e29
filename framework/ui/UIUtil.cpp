/*
 * Lets an object's graphic receive pointer hits and wraps text in size or colour tags. Messages
 * are inserted as they are, so tags inside them stay in effect and the wrappers can be nested.
 */
#include "framework/ui/UIUtil.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Corvane {

void UIUtil::AddRaycastTarget(engine::SceneObject* obj) {
    if (obj == nullptr) {
        return;
    }
    if (auto* graphic = obj->GetComponent<engine::Graphic>()) {
        graphic->SetRaycastTarget(true);
    }
}

std::string UIUtil::WrapSize(int size, std::string_view msg) {
    return "<size=" + std::to_string(size) + ">" + std::string(msg) + "</size>";
}

std::string UIUtil::WrapColor(std::string_view color, std::string_view msg) {
    return "<color=#" + std::string(color) + ">" + std::string(msg) + "</color>";
}

} // namespace Corvane
