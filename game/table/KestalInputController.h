#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {
class SceneObject;
struct InputEvent;
} // namespace engine

/// Direction of the swipe already acted on.
enum class slideVector : int32_t { nullVector = 0, left = 1, right = 2 };

/// Turns the player's touches into ball drops and sideways camera pans, moves the camera between the table
/// (the left view, x = 0) and the prize wheel (the right view, x = -2.9), and slowly gives balls back to a
/// player who has run low. A component on the game scene's root object, next to Velmoor. Main thread only.
class KestalInputController : public engine::ComponentOf<KestalInputController> {
public:
    /// Camera x of the table view and of the wheel view.
    static constexpr float kLeftViewX = 0.0f;
    static constexpr float kRightViewX = -2.9f;
    /// Camera y and z of both views.
    static constexpr float kViewY = 3.91f;
    static constexpr float kViewZ = 12.33f;
    /// Camera x above which a wheel-ball launch still pans the camera to the wheel.
    static constexpr float kPanToWheelBelowX = -2.2f;
    /// Horizontal pixels a drag must cover to count as a swipe.
    static constexpr float kSwipePixels = 14.0f;
    /// Seconds the drop lock stays on after a drop.
    static constexpr double kDropLockSeconds = 0.45;
    /// Where a wheel ball is created, above the wheel.
    static constexpr engine::Vector3 kWheelBallPoint{-1.9f, 0.045f, 6.0f};

    /// Finds "Main Camera" and starts ball recovery if it is due.
    void Start() override;
    /// The camera step: moves the camera while it pans or moves by itself, and stops it past a view.
    void Update() override;
    /// One event of the input stream: taps drop balls, horizontal swipes pan the camera. Ignored until
    /// GameData::FormalStart.
    void OnInputEvent(const engine::InputEvent& event) override;

    /// One tap: drops a ball (or opens the free-balls popup when none is left) unless the drop lock is on
    /// or the tap ends a swipe.
    void InputClick();
    /// Starts ball recovery below GameConstData::RecoverBallCount balls; shows the free-balls hint at
    /// GameConstData::SurplusBallShowHand balls.
    void CheckRecoverBall();
    /// One recovery tick (every 1 s while recovery runs): a ball every GameConstData::RecoverBallTime ticks.
    void UpdateRecover();
    /// Sends the camera to the wheel unless it is moving by itself or already near it, and creates a wheel
    /// ball at kWheelBallPoint; returns it.
    engine::Handle<engine::SceneObject> CreateRightSceneBigBall();
    /// Sends the camera back to the table unless it is moving by itself or already there.
    void MoveTOLeftScene();

    /// Waits kDropLockSeconds, then releases the drop lock.
    engine::Routine CreateBall();
    /// Waits ConfigData::fingerTime seconds, then shows the drop hint.
    engine::Routine ShowHand();

    /// Seconds of dragging that must pass before a drag is evaluated.
    float offsetTime = 0.01f;
    /// The camera is moving by itself (to the wheel or back).
    bool ifAutoMove = false;
    /// World units per frame while the player pans.
    float speed = 0.15f;
    /// World units per frame while the camera moves by itself.
    float autoSpeed = 0.065f;
    /// The camera "Main Camera", found on the first frame.
    engine::Handle<engine::SceneObject> mainCamera;
    /// Pointer positions (reference pixels) of the last evaluated and the current drag event.
    engine::Vector2 lastPos;
    engine::Vector2 currentPos;
    /// Seconds of dragging since the last evaluation.
    float timer = 0.0f;
    /// Drop lock: on for kDropLockSeconds after each drop.
    bool createBallSuccess = false;
    /// A swipe was recognised; the next tap event only clears it.
    bool ifDrag = false;
    /// The camera moves towards -x (the wheel) when true, towards +x (the table) when false.
    bool ifMoveLeft = true;
    /// The camera is moving.
    bool ifMove = false;
    /// The recovery timer runs.
    bool recoverBall = false;
    /// Ticks left until the next regained ball.
    int recoverBallTime = 0;
    /// Direction of the swipe already acted on.
    slideVector currentVector = slideVector::nullVector;

private:
    /// Puts the camera at camera x `x` of the views, keeping its rotation.
    void PlaceCamera(float x);
    /// The camera's x, or 0 when there is no camera.
    float CameraX() const;

    /// The running ShowHand routine, if any.
    engine::RoutineHandle mShowHand;
};
