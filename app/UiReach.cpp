/*
 * Answers, for tools that tap the interface, what a tap hits and why an object cannot be tapped.
 * HitAt asks the event system for the front widget at a point, and ScreenRect gives an object's
 * place. WhyUnreachable joins the two: it rules out inactive, non-interface and off-screen objects
 * in turn, then tries a tap and compares what it hits, and the click handler above that, with the
 * object.
 */
#include "app/UiReach.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <cstdio>

namespace app {
namespace {

/// The object a click on `hit` goes to: the nearest from it up with an enabled click handler.
const engine::SceneObject* ClickTargetOf(const engine::SceneObject* hit) {
    // Starts at the hit itself, so a label inside a button leads to the button. A null `hit` gives
    // null.
    for (; hit != nullptr; hit = hit->Parent()) {
        for (const auto& component : hit->Components()) {
            if (component->IsActiveAndEnabled() &&
                dynamic_cast<const engine::IPointerClickHandler*>(component.get()) != nullptr) {
                return hit;
            }
        }
    }
    return nullptr;
}

std::string PointText(engine::Vector2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

} // namespace

std::string UiReach::PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    // Climbs to the root, putting each parent's name in front.
    for (const engine::SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) {
        path = p->Name() + "/" + path;
    }
    return path;
}

engine::SceneObject* UiReach::HitAt(engine::Engine& engine, engine::Vector2 point) {
    const engine::EventSystem* events = engine.FindService<engine::EventSystem>();
    if (events == nullptr) {
        return nullptr;
    }
    const std::vector<engine::RaycastResult> hits = events->Raycast(point);
    return hits.empty() ? nullptr : hits.front().object;
}

std::optional<engine::Rect> UiReach::ScreenRect(const engine::SceneObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    // A rectangle without a root canvas is not drawn as interface, so it counts as outside.
    if (rect == nullptr || rect->RootCanvas() == nullptr) {
        return std::nullopt;
    }
    return rect->WorldRect();
}

std::string UiReach::WhyUnreachable(engine::Engine& engine, const engine::SceneObject& object) {
    const std::string name = "\"" + PathOf(object) + "\"";
    if (!object.ActiveInHierarchy()) {
        return name + " is not active: a player cannot see it";
    }
    const std::optional<engine::Rect> rect = ScreenRect(object);
    if (!rect) {
        return name + " is not part of the interface";
    }
    const engine::Rect screen{0.0f, 0.0f, engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight};
    const engine::Rect visible = engine::Rect::Intersection(*rect, screen);
    if (visible.width <= 0.0f || visible.height <= 0.0f) {
        return name + " has no part on screen (scaled to nothing or outside the frame)";
    }
    // The centre of the visible part, not of the whole object: one spanning x from -100 to 100 is
    // tapped at 50.
    const engine::Vector2 centre = visible.Center();
    const engine::SceneObject* hit = HitAt(engine, centre);
    if (hit == nullptr) {
        return name + " catches no taps: a tap at its centre " + PointText(centre) + " goes to the table";
    }
    const engine::SceneObject* target = ClickTargetOf(hit);
    // Being hit directly is enough, even without a click handler; otherwise the click must climb
    // to the object.
    if (target != &object && hit != &object) {
        return name + " cannot be reached: a tap at its centre " + PointText(centre) + " lands on \"" +
               PathOf(*hit) + "\"" +
               (target != nullptr && target != hit ? " (a button of \"" + PathOf(*target) + "\")" : "");
    }
    return {};
}

} // namespace app
