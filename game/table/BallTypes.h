#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the ball, drop-input and pusher components with the fields a scene file may set: PushBoard's
/// speed and pauseTime, InitPusherBoardData's rotationSpeed, KestalInputController's speeds.
void RegisterBallTypes(engine::TypeRegistry& registry);
