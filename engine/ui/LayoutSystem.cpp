/*
 * Collects the enabled layout controllers and, in the layout phase, settles them in an order
 * worked out afresh from their current places in the tree. Each place becomes a path of indices
 * that sorts descendants ahead of ancestors. The list holds handles, so a controller destroyed in
 * the meantime reads as null and is dropped.
 */
#include "engine/ui/LayoutSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"

#include <algorithm>

namespace engine {
namespace {

/// Where a component sits in the tree: scene, root index, child indices down to its object, then its
/// index among the object's components.
struct TreePlace {
    std::vector<size_t> path;
    size_t component = 0;
    LayoutController* controller = nullptr;
};

template <class List> size_t IndexIn(const List& list, const void* item) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
    return static_cast<size_t>(it - list.begin());
}

// Climbs from the object to its root, collecting indices deepest first, then reverses them. The
// second child of the scene's first root gets {0, 0, 1}, where the leading 0 means a scene other
// than the persistent one.
TreePlace PlaceOf(Engine& engine, LayoutController& controller) {
    TreePlace place;
    place.controller = &controller;
    const SceneObject* object = &controller.Object();
    place.component = IndexIn(object->Components(), &controller);
    for (; object->Parent() != nullptr; object = object->Parent()) {
        place.path.push_back(IndexIn(object->Parent()->Children(), object));
    }
    const Scene* scene = object->GetScene();
    place.path.push_back(scene != nullptr ? IndexIn(scene->Roots(), object) : 0);
    place.path.push_back(scene == &engine.PersistentScene() ? 1 : 0);
    std::reverse(place.path.begin(), place.path.end());
    return place;
}

/// Tree order with every object's descendants before the object itself.
bool SettlesBefore(const TreePlace& a, const TreePlace& b) {
    const size_t common = std::min(a.path.size(), b.path.size());
    for (size_t i = 0; i < common; ++i) {
        if (a.path[i] != b.path[i]) {
            return a.path[i] < b.path[i];
        }
    }
    // One path is now a prefix of the other, so the longer one belongs to a descendant: {0, 2, 1}
    // settles before {0, 2}, and both before {0, 3}.
    if (a.path.size() != b.path.size()) {
        return a.path.size() > b.path.size();
    }
    return a.component < b.component;
}

} // namespace

LayoutSystem::LayoutSystem(Engine& engine) : mEngine(engine) {}

void LayoutSystem::Add(LayoutController& controller) {
    if (std::none_of(mControllers.begin(), mControllers.end(),
                     [&](const auto& h) { return h.Get() == &controller; })) {
        mControllers.emplace_back(&controller);
    }
}

void LayoutSystem::Remove(LayoutController& controller) {
    std::erase_if(mControllers, [&](const auto& h) { return !h || h.Get() == &controller; });
}

void LayoutSystem::OnLayout() {
    // Expired handles must go first, because the loop below dereferences each one.
    std::erase_if(mControllers, [](const auto& h) { return !h; });
    std::vector<TreePlace> places;
    places.reserve(mControllers.size());
    for (const auto& handle : mControllers) {
        places.push_back(PlaceOf(mEngine, *handle.Get()));
    }
    std::sort(places.begin(), places.end(), SettlesBefore);
    // Handles replace the raw pointers before anything settles, as those could dangle once a
    // controller destroys another. This separate list also lets Add and Remove change mControllers
    // during the loop; a controller added then waits for the next pass.
    std::vector<Handle<LayoutController>> order;
    order.reserve(places.size());
    for (const TreePlace& place : places) {
        order.emplace_back(place.controller);
    }
    // A controller may disable or destroy another while it settles.
    for (const auto& handle : order) {
        LayoutController* controller = handle.Get();
        if (controller != nullptr && controller->IsActiveAndEnabled()) {
            controller->SettleLayout();
        }
    }
}

} // namespace engine
