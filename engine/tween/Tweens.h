#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class SceneObject;
class Transform;

/// How a rotation tween turns.
enum class RotateMode {
    /// The shortest way to the target rotation (never more than 180 degrees).
    Fast,
    /// Through the Euler angles from the start to the target, so 720 turns twice.
    FastBeyond360,
    /// Adds the given Euler angles about the object's own axes (always relative).
    LocalAxisAdd,
};

/// Factories of the current engine's tweens. Every tween starts at the next tween step (reading its start
/// values then, or when its delay ends), runs `seconds` with the default ease Ease::OutQuad and returns a
/// handle to set it further. Transform tweens are bound to the transform's object; the transform need not
/// outlive the tween. Positions are in world units, angles in degrees, durations in seconds.
namespace Tweens {

/// Moves the world position to `to`.
Tween Move(Transform& transform, Vector3 to, float seconds);
/// Moves one axis of the world position.
Tween MoveX(Transform& transform, float to, float seconds);
Tween MoveY(Transform& transform, float to, float seconds);
Tween MoveZ(Transform& transform, float to, float seconds);
/// Moves the local position to `to`.
Tween MoveLocal(Transform& transform, Vector3 to, float seconds);
/// Moves one axis of the local position.
Tween MoveLocalX(Transform& transform, float to, float seconds);
Tween MoveLocalY(Transform& transform, float to, float seconds);
Tween MoveLocalZ(Transform& transform, float to, float seconds);

/// Turns the world rotation to the Euler angles `eulerTo` (with SetRelative: by them).
Tween Rotate(Transform& transform, Vector3 eulerTo, float seconds, RotateMode mode = RotateMode::Fast);
/// Turns the local rotation to the Euler angles `eulerTo` (with SetRelative: by them).
Tween RotateLocal(Transform& transform, Vector3 eulerTo, float seconds, RotateMode mode = RotateMode::Fast);

/// Scales the local scale to `to`.
Tween Scale(Transform& transform, Vector3 to, float seconds);
/// Scales the local scale uniformly to `to`.
Tween Scale(Transform& transform, float to, float seconds);
/// Scales one axis of the local scale.
Tween ScaleX(Transform& transform, float to, float seconds);
Tween ScaleY(Transform& transform, float to, float seconds);
Tween ScaleZ(Transform& transform, float to, float seconds);

/// Punches the local position by `strength` and springs back: about `vibrato` swings per second, swinging
/// past the start by `elasticity` (0 ... 1) of each swing, ending exactly where it started.
Tween PunchPosition(Transform& transform, Vector3 strength, float seconds, int vibrato = 10,
                    float elasticity = 1.0f);
/// Punches the local scale like PunchPosition.
Tween PunchScale(Transform& transform, Vector3 strength, float seconds, int vibrato = 10,
                 float elasticity = 1.0f);
/// Punches the local rotation by Euler angles `strength` like PunchPosition.
Tween PunchRotation(Transform& transform, Vector3 strength, float seconds, int vibrato = 10,
                    float elasticity = 1.0f);
/// Shakes the local position: about `vibrato` swings per second of at most `strength` per axis; `randomness`
/// (0 ... 180) 0 swings straight back and forth along one random direction, 180 picks every swing's
/// direction at random; with `fadeOut` the swings die down. Ends exactly where it started. Directions are
/// drawn from Random::Global() when the tween is created.
Tween ShakePosition(Transform& transform, float seconds, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
/// Shakes the local rotation by Euler angles like ShakePosition.
Tween ShakeRotation(Transform& transform, float seconds, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

/// Punches any 3D value read by `getter` and written by `setter` (such as a widget's anchored position).
Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength,
            float seconds, int vibrato = 10, float elasticity = 1.0f);
/// Shakes any 3D value like ShakePosition.
Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float seconds,
            Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

/// Tweens any value read by `getter` and written by `setter` to `to` (group alpha, image and text colours).
/// Unbound: call SetTarget with the object that owns what the two touch.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float seconds);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float seconds);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float seconds);

/// Kills every running tween bound to `object` (sequences animating it included); with `complete` each
/// first jumps to its end and calls OnComplete. Returns how many were killed.
int KillAll(SceneObject& object, bool complete = false);

} // namespace Tweens

} // namespace engine
