/*
 * Combines the settings of every enabled group from an object up to its root, by one shared upward
 * walk that takes in several groups on the same object. Disabled groups are skipped.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

template <class Fn> void ForEachGroup(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (group->Enabled()) {
                fn(*group);
            }
        }
    }
}

} // namespace

void CanvasGroup::SetAlpha(float alpha) {
    mAlpha = Mathf::Clamp01(alpha);
}

float CanvasGroup::GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    // Enabled groups with alphas 0.5 and 0.4 give 0.2; with no enabled group the result stays 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable(); });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.BlocksRaycasts(); });
    return blocks;
}

} // namespace engine
