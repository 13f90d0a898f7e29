/*
 * Checks that the render world's lists hold just the components that are active and enabled, and
 * in which order. Components enter and leave as they are enabled, disabled, woken, copied or
 * destroyed, and the lists keep the order of joining. UI graphics can also be read in draw order,
 * which follows the object tree instead. A table of kinds lets one test put each component type
 * through the same steps.
 */
#include "engine/render/RenderWorld.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/UiDrawable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// How often the component appears in the render world's list of its kind.
template <class T> int Count(const std::vector<T*>& list, const Component* component) {
    // The component is compared by address and never dereferenced, so a pointer to a destroyed one
    // may still be looked up.
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](T* listed) {
        // A UiDrawable is a different type from the component it draws, so the match goes through
        // DrawnComponent; the other kinds are components themselves.
        if constexpr (std::is_same_v<T, UiDrawable>) {
            return &listed->DrawnComponent() == component;
        } else {
            return listed == component;
        }
    }));
}

// Hides the component type behind two functions, one to add it to an object and one to count it in
// its own list, so the test can loop over unlike types.
struct Kind {
    const char* name;
    std::function<Component*(SceneObject&)> add;
    std::function<int(const RenderWorld&, const Component*)> count;
};

// T is named by the caller, while List is deduced as a pointer to the RenderWorld getter, called
// later through world.*list.
template <class T, class List> Kind MakeKind(const char* name, List list) {
    return {name, [](SceneObject& o) -> Component* { return o.AddComponent<T>(); },
            [list](const RenderWorld& world, const Component* c) { return Count((world.*list)(), c); }};
}

// Image and RawImage share the UI graphics list; the other kinds have a list each. A new kind of
// component needs a row here to be covered.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        MakeKind<Camera>("camera", &RenderWorld::Cameras),
        MakeKind<MeshRenderer>("mesh renderer", &RenderWorld::MeshRenderers),
        MakeKind<ParticleSystem>("particle system", &RenderWorld::ParticleSystems),
        MakeKind<SkeletonAnimation>("skeleton animation", &RenderWorld::SkeletonAnimations),
        MakeKind<Image>("image", &RenderWorld::UiGraphics),
        MakeKind<RawImage>("raw image", &RenderWorld::UiGraphics),
    };
    return kinds;
}

std::vector<std::string> Names(const std::vector<UiDrawable*>& graphics) {
    std::vector<std::string> names;
    for (const UiDrawable* g : graphics) {
        names.push_back(g->DrawnComponent().Object().Name());
    }
    return names;
}

} // namespace

TEST(RenderWorldTest, EachKindIsListedExactlyWhileActiveAndEnabled) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // A new engine for each kind, so the check that the lists are empty at the end is not
        // touched by earlier rounds.
        Engine engine;
        const RenderWorld& world = engine.Service<RenderWorld>();
        SceneObject* parent = engine.CreateObject("parent");
        SceneObject* child = engine.CreateObject("child", parent);
        Component* c = kind.add(*child);
        EXPECT_EQ(kind.count(world, c), 1);

        c->SetEnabled(false);
        EXPECT_EQ(kind.count(world, c), 0);
        c->SetEnabled(true);
        EXPECT_EQ(kind.count(world, c), 1);

        child->SetActive(false);
        EXPECT_EQ(kind.count(world, c), 0);
        child->SetActive(true);
        EXPECT_EQ(kind.count(world, c), 1);
        parent->SetActive(false);
        EXPECT_EQ(kind.count(world, c), 0);
        // Disabled while the parent is asleep: waking the parent must not bring it back, and only
        // enabling it again does.
        c->SetEnabled(false);
        parent->SetActive(true);
        EXPECT_EQ(kind.count(world, c), 0) << "a disabled component stays off when its object wakes";
        c->SetEnabled(true);
        EXPECT_EQ(kind.count(world, c), 1);

        SceneObject* asleep = engine.CreateObject("asleep");
        asleep->SetActive(false);
        // Added to an object that is already asleep, so it must not join until the object wakes.
        Component* late = kind.add(*asleep);
        EXPECT_EQ(kind.count(world, late), 0);
        asleep->SetActive(true);
        EXPECT_EQ(kind.count(world, late), 1);

        // A copy joins by itself; the original stays listed once.
        SceneObject* copy = engine.Instantiate(*parent);
        // The parent has one child with one component, so this path leads to the copy of c.
        Component* copied = copy->Child(0)->Components().front().get();
        EXPECT_EQ(kind.count(world, copied), 1);
        EXPECT_EQ(kind.count(world, c), 1);

        engine.Destroy(c);
        engine.Destroy(copy);
        // Both pointers are stale from here on and serve only as addresses to look for.
        EXPECT_EQ(kind.count(world, c), 0);
        EXPECT_EQ(kind.count(world, copied), 0);
        EXPECT_EQ(kind.count(world, late), 1);
        engine.Destroy(asleep);
        EXPECT_EQ(kind.count(world, late), 0);
        // The objects "parent" and "child" still exist; the lists are empty because their
        // components are gone.
        EXPECT_TRUE(world.Cameras().empty() && world.MeshRenderers().empty() &&
                    world.ParticleSystems().empty() && world.SkeletonAnimations().empty() &&
                    world.UiGraphics().empty());
    }
}

TEST(RenderWorldTest, ListsKeepJoinOrder) {
    Engine engine;
    const RenderWorld& world = engine.Service<RenderWorld>();
    auto* a = engine.CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = engine.CreateObject("b")->AddComponent<MeshRenderer>();
    auto* c = engine.CreateObject("c")->AddComponent<MeshRenderer>();
    EXPECT_EQ(world.MeshRenderers(), (std::vector<MeshRenderer*>{a, b, c}));
    b->SetEnabled(false);
    EXPECT_EQ(world.MeshRenderers(), (std::vector<MeshRenderer*>{a, c}));
    b->SetEnabled(true);
    // Enabling again counts as joining anew, so b goes to the end and does not get its old place
    // back.
    EXPECT_EQ(world.MeshRenderers(), (std::vector<MeshRenderer*>{a, c, b}));
}

TEST(RenderWorldTest, UiGraphicsAreDrawnInTreeOrder) {
    Engine engine;
    const RenderWorld& world = engine.Service<RenderWorld>();
    // Made out of tree order, so that join order and draw order differ.
    SceneObject* canvas = engine.CreateObject("canvas");
    SceneObject* front = engine.CreateObject("front", canvas);
    engine.CreateObject("badge", front)->AddComponent<Image>();
    front->AddComponent<RawImage>();
    SceneObject* back = engine.CreateObject("back", canvas);
    back->AddComponent<Image>();
    // Moves "back" ahead of "front" among the canvas's children, though it was made later.
    back->SetSiblingIndex(0);
    SceneObject* popup = engine.CreateObject("popup");
    popup->AddComponent<Image>();
    // Persistent objects are drawn after the scene's own: "popup" is made before "hud" but comes
    // last in draw order.
    engine.MarkPersistent(popup);
    engine.CreateObject("hud")->AddComponent<Image>();
    canvas->AddComponent<Image>();

    EXPECT_EQ(Names(world.UiGraphics()),
              (std::vector<std::string>{"badge", "front", "back", "popup", "hud", "canvas"}));
    // A parent comes before its children, and siblings go by their index. The canvas joined last
    // and is drawn first; "badge" joined first and follows "front", its parent.
    EXPECT_EQ(Names(world.UiGraphicsInDrawOrder()),
              (std::vector<std::string>{"canvas", "back", "front", "badge", "hud", "popup"}));

    // Only the tree changes here and nothing joins or leaves, so the draw order must follow the
    // sibling index by itself. "badge" moves along with its parent.
    front->SetSiblingIndex(0);
    EXPECT_EQ(Names(world.UiGraphicsInDrawOrder()),
              (std::vector<std::string>{"canvas", "front", "badge", "back", "hud", "popup"}));
}

// A widget's own graphic sits behind its children's even when it is not the object's first component (a
// panel whose image comes after a group, with a caption inside it).
TEST(RenderWorldTest, AnObjectsGraphicIsDrawnBeforeItsChildrenWhateverItsComponentIndex) {
    Engine engine;
    const RenderWorld& world = engine.Service<RenderWorld>();
    SceneObject* panel = engine.CreateObject("panel");
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<CanvasGroup>();
    // The image has component index 2 while the caption is child 0. An order that compared those
    // two numbers directly would put the caption behind its panel.
    panel->AddComponent<Image>();
    engine.CreateObject("caption", panel)->AddComponent<Image>();
    EXPECT_EQ(Names(world.UiGraphicsInDrawOrder()), (std::vector<std::string>{"panel", "caption"}));
}
