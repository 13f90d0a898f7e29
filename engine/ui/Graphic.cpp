/*
 * Registers graphics with the render world while they are enabled, and turns each into draw
 * commands on request. BuildDraw first drops a graphic that has no usable canvas or no group
 * alpha, then pushes scroll clips and masks, lets the subclass add its shapes through AddGeometry,
 * and pops both again. The static helpers find their answers by walking from an object up through
 * its parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

bool IsAtOrBelow(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

void Graphic::OnEnable() {
    GetEngine().Service<RenderWorld>().Join(*this);
}

void Graphic::OnDisable() {
    if (RenderWorld* world = GetEngine().FindService<RenderWorld>()) {
        world->Leave(*this);
    }
}

// A hidden graphic also reports 0, so this value can't tell whether it is drawn; BuildDraw tests
// that itself.
int Graphic::DrawSortingOrder() const {
    return CanvasSortingOrder(Object()).value_or(0);
}

void Graphic::BuildDraw(UiDrawList& list) const {
    if (!CanvasSortingOrder(Object())) {
        return;
    }
    const float alpha = CanvasGroup::GroupAlpha(Object());
    if (alpha <= 0.0f) {
        return;
    }
    // Both early returns come before the first push, so the list's stacks stay balanced. Masks go
    // on last and come off first.
    const int clips = PushScrollClips(Object(), list);
    const int masks = Mask::PushMasks(Object(), list);
    AddGeometry(list, ScreenTransform(GetRectTransform()), alpha);
    Mask::PopMasks(masks, list);
    for (int i = 0; i < clips; ++i) {
        list.PopClip();
    }
}

std::optional<int> Graphic::CanvasSortingOrder(const SceneObject& object) {
    const Canvas* root = nullptr;
    const Canvas* overriding = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            // One disabled canvas at any level hides the object, even below an enabled overriding
            // canvas, so the walk must reach the top.
            if (!canvas->Enabled()) {
                return std::nullopt;
            }
            // The first match is the nearest: with overriding canvases of order 5 inside 3 under a
            // root of 0, the result is 5.
            if (overriding == nullptr && canvas->OverrideSorting()) {
                overriding = canvas;
            }
            root = canvas;
        }
    }
    if (root == nullptr) {
        return std::nullopt;
    }
    return overriding != nullptr && overriding != root ? overriding->SortingOrder() : root->SortingOrder();
}

int Graphic::PushScrollClips(const SceneObject& object, UiDrawList& list) {
    int pushed = 0;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        for (const ScrollRect* scroll : o->GetComponents<ScrollRect>()) {
            const RectTransform* content = scroll->IsActiveAndEnabled() ? scroll->Content() : nullptr;
            // Objects beside the content, not below it, stay unclipped by this scroll view.
            if (content == nullptr || !IsAtOrBelow(object, content->Object())) {
                continue;
            }
            const Rect view = scroll->Viewport()->WorldRect();
            list.PushClip({view.Min(), view.Max()});
            ++pushed;
        }
    }
    return pushed;
}

UiTransform Graphic::ScreenTransform(const RectTransform& rect) {
    const Vector2 origin = rect.LocalToScreen(Vector3(0.0f, 0.0f, 0.0f));
    // Subtracting the origin leaves pure axis directions: if (0,0) maps to (100,50) and (1,0) to
    // (102,50), the x axis is (2,0).
    return {origin, rect.LocalToScreen(Vector3(1.0f, 0.0f, 0.0f)) - origin,
            rect.LocalToScreen(Vector3(0.0f, 1.0f, 0.0f)) - origin};
}

} // namespace engine
