/*
 * Makes the table's ball and pusher components known to the type registry by name, with readers
 * for the settings that scene data may give them. A reader starts from the value the component
 * already holds, so that value serves as the default. A negative speed or time is reported through
 * Fail, and the default is kept in its place.
 */
#include "game/table/BallTypes.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "game/table/BigBall.h"
#include "game/table/InitPusherBoardData.h"
#include "game/table/KestalInputController.h"
#include "game/table/PushBoard.h"
#include "game/table/SmallBall.h"

using engine::ComponentFields;

namespace {

/// A speed or duration of the table, which must not be negative.
float NotNegative(const ComponentFields& f, const char* key, float fallback) {
    const float value = f.Float(key, fallback);
    // Zero passes: a speed of 0 or a pause of 0 seconds is a valid setting, while -0.5 is reported
    // and gives back the fallback.
    if (value < 0.0f) {
        f.Fail(std::string("\"") + key + "\" must be at least 0");
        return fallback;
    }
    return value;
}

} // namespace

void RegisterBallTypes(engine::TypeRegistry& registry) {
    // The two balls are registered without a reader, so no scene field reaches them through this
    // function.
    registry.Register<SmallBall>("SmallBall");
    registry.Register<BigBall>("BigBall");
    registry.Register<PushBoard>("PushBoard", [](PushBoard& c, const ComponentFields& f) {
        c.speed = NotNegative(f, "speed", c.speed);
        c.pauseTime = NotNegative(f, "pauseTime", c.pauseTime);
    });
    registry.Register<InitPusherBoardData>(
        "InitPusherBoardData", [](InitPusherBoardData& c, const ComponentFields& f) {
            c.rotationSpeed = NotNegative(f, "rotationSpeed", c.rotationSpeed);
        });
    registry.Register<KestalInputController>("KestalInputController",
                                             [](KestalInputController& c, const ComponentFields& f) {
                                                 c.speed = NotNegative(f, "speed", c.speed);
                                                 c.autoSpeed = NotNegative(f, "autoSpeed", c.autoSpeed);
                                                 c.offsetTime = NotNegative(f, "offsetTime", c.offsetTime);
                                             });
}
