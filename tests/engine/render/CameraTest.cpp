/*
 * Checks how the camera maps world points to a 720 by 1280 screen and back, in perspective and in
 * orthographic projection. One test compares known points with worked-out screen coordinates, then
 * sends screen points out to the world and back. The other casts rays through screen points and
 * projects points along them again. The third screen coordinate is the depth in front of the
 * camera.
 */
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

    // The origin lies on the view axis, so it shows at the centre, 720 / 2 = 360 and 1280 / 2 =
    // 640, at depth 0 − (−10) = 10.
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
    // Relies on the loop above having ended in orthographic mode. The size is half the visible
    // height, so a point 5 above the camera sits on the top edge, y = 1280.
    camera->SetOrthographicSize(5);
    ExpectNear(camera->WorldToScreenPoint({0, 3.91f + 5, 0}), {360, 1280, 12.33f}, 1e-2f);
}

TEST(CameraTest, ScreenPointRaysPassThroughThePointsTheyStartFrom) {
    Engine engine;
    SceneObject* object = engine.CreateObject("Main Camera");
    auto* camera = object->AddComponent<Camera>();
    object->GetTransform().SetEulerAngles({20, 180, 0});
    object->GetTransform().SetPosition({1, 4, 12});
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->SetOrthographic(orthographic);
        for (const Vector2& screen : {Vector2{360, 640}, Vector2{0, 0}, Vector2{700, 100}}) {
            const Ray ray = camera->ScreenPointToRay(screen);
            EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-4f);
            // Every point of the ray shows at the screen point it was cast through, ever farther away.
            float lastDepth = 0.0f;
            // Distance 0 tests the ray's own origin, which must not lie behind the camera, since
            // lastDepth starts at 0.
            for (float distance : {0.0f, 3.0f, 40.0f}) {
                const Vector3 seen = camera->WorldToScreenPoint(ray.GetPoint(distance));
                EXPECT_NEAR(seen.x, screen.x, 0.05f);
                EXPECT_NEAR(seen.y, screen.y, 0.05f);
                EXPECT_GE(seen.z, lastDepth);
                lastDepth = seen.z;
            }
        }
    }
}
