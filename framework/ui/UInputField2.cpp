#include "framework/ui/UInputField2.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Corvane {

void UInputField2::OnPointerUp(const engine::PointerEventData& data) {
    // The up event goes to the pressed field wherever the pointer is let go; only a release over the
    // field (its text child included) counts.
    for (const engine::Transform* t = data.currentObject != nullptr ? &data.currentObject->GetTransform()
                                                                    : nullptr;
         t != nullptr; t = t->Parent()) {
        if (&t->Object() == &Object()) {
            MoveTextEnd();
            return;
        }
    }
}

} // namespace Corvane
