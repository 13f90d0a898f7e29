#include "engine/render/Camera.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(CameraTest, MapsWorldAndReferenceScreenBothWays) {
    Engine engine;
    SceneObject* object = engine.CreateObject("Main Camera");
    auto* camera = object->AddComponent<Camera>();
    object->GetTransform().SetPosition({0, 0, -10});

    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {360, 640, 10}, 1e-3f);
    // 60 degrees high: at distance 10 the top edge is 10·tan(30°) above the axis.
    ExpectNear(camera->WorldToScreenPoint({0, 5.7735f, 0}), {360, 1280, 10}, 0.1f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 360.0f);

    // Turned about y to look along −z, as the table's camera does: world +x is the left of the screen.
    object->GetTransform().SetEulerAngles({0, 180, 0});
    object->GetTransform().SetPosition({0, 3.91f, 12.33f});
    EXPECT_LT(camera->WorldToScreenPoint({1, 3.91f, 0}).x, 360.0f);

    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->SetOrthographic(orthographic);
        for (const Vector3& screen : {Vector3{0, 0, 5}, Vector3{720, 1280, 20}, Vector3{100, 900, 1}}) {
            ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 1e-2f);
        }
    }
    camera->SetOrthographicSize(5);
    ExpectNear(camera->WorldToScreenPoint({0, 3.91f + 5, 0}), {360, 1280, 12.33f}, 1e-2f);
}
