/*
 * Checks the component types that RegisterDisplayTypes adds to a registry, and one of them at work
 * in a running engine. Components are built from a type name and JSON fields, and the test reads
 * back either the values or the collected errors. The rotation test adds its component directly
 * and compares one second of turning with a rotation worked out beforehand.
 */
#include "game/table/DisplayTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/table/LightUp.h"
#include "game/table/NumTwinkle.h"
#include "game/table/RotateAnim.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each call uses a registry of its own, so nothing carries over between calls. Complaints about
// fields are added to the errors passed in, while text that is not valid JSON throws from parse.
std::unique_ptr<engine::Component> Create(const std::string& name, const char* fields,
                                          std::vector<std::string>& errors) {
    engine::TypeRegistry registry;
    RegisterDisplayTypes(registry);
    return registry.Create(name, nlohmann::json::parse(fields), errors);
}

} // namespace

TEST(DisplayTypesTest, ScenesSetTheChaseStepTheTurnSpeedAndTheLightTime) {
    std::vector<std::string> errors;
    auto chase = Create("NumTwinkle", R"({"twinkleTime": 0.25})", errors);
    ASSERT_NE(chase, nullptr);
    // The cast is unchecked, so the type written here has to match the name given to Create.
    EXPECT_FLOAT_EQ(static_cast<NumTwinkle&>(*chase).twinkleTime, 0.25f);
    // Without the field the component keeps its default step of 0.4.
    auto plain = Create("NumTwinkle", "{}", errors);
    EXPECT_FLOAT_EQ(static_cast<NumTwinkle&>(*plain).twinkleTime, 0.4f);
    auto turn = Create("RotateAnim", R"({"speed": -45})", errors);
    EXPECT_FLOAT_EQ(static_cast<TLEngine::RotateAnim&>(*turn).speed, -45.0f);
    auto light = Create("LightUp", R"({"delayTime": 0.8})", errors);
    EXPECT_FLOAT_EQ(static_cast<LightUp&>(*light).delayTime, 0.8f);
    for (const char* name : {"ModelNumberBase", "ParticleBase", "CellBase", "SymbolBase"}) {
        EXPECT_NE(Create(name, "{}", errors), nullptr) << name;
    }
    EXPECT_TRUE(errors.empty());

    // A chase without a step would never move on; a light cannot stay on for negative time.
    for (auto [name, fields] :
         {std::pair{"NumTwinkle", R"({"twinkleTime": 0})"}, std::pair{"LightUp", R"({"delayTime": -1})"}}) {
        // A fresh list for each case, so exactly one complaint can be expected from each bad
        // value.
        std::vector<std::string> refused;
        Create(name, fields, refused);
        EXPECT_EQ(refused.size(), 1u) << name;
    }
}

TEST(DisplayTypesTest, ARotateAnimTurnsAboutItsOwnForwardAxisBySpeedPerSecond) {
    engine::Engine engine;
    engine::SceneObject* object = engine.CreateObject("spinner");
    object->GetTransform().SetLocalRotation(engine::Quaternion::Euler(30, 0, 0));
    object->AddComponent<TLEngine::RotateAnim>()->speed = 90.0f;
    engine.RunFrames(60, 1.0f / 60.0f);
    // The turn stands on the right of the starting tilt, which makes it a turn about the object's
    // own forward axis. The other order would turn it about the parent's axis. A frame turns 90 /
    // 60 = 1.5 degrees, just inside the slack of 1.6.
    const engine::Quaternion expected = engine::Quaternion::Euler(30, 0, 0) *
                                        engine::Quaternion::AngleAxis(90.0f, engine::Vector3::Forward());
    // One frame's turn of slack: the first frame may pass before the component's first update.
    EXPECT_LT(engine::Quaternion::Angle(object->GetTransform().LocalRotation(), expected), 1.6f);
    // Guards against an object that hardly turned: even with one frame lost it should stand 88.5
    // degrees from its start.
    EXPECT_GT(engine::Quaternion::Angle(object->GetTransform().LocalRotation(),
                                        engine::Quaternion::Euler(30, 0, 0)),
              85.0f);
}
