#include "game/table/PartTimeWheelLight.h"

#include "engine/core/SceneObject.h"

namespace {

/// The timed calls of a lamp: one blink or one light-up at a time.
constexpr const char* kTwinkleCall = "StartTwinkle";
constexpr const char* kLightUpCall = "StartLightUP";
/// The last step of a blink that switches the lamp off; the steps after it leave it on.
constexpr int kLastTwinkleStep = 2;

} // namespace

void PartTimeWheelLight::StartTwinkle() {
    // A lamp asked to blink again, or to blink while a light-up would switch it off, follows the newest
    // request only.
    CancelRepeat(kTwinkleCall);
    CancelRepeat(kLightUpCall);
    twinkleCount = 0;
    Repeat(kTwinkleCall, 0.0, kTwinkleStepSeconds, [this] {
        Object().SetActive(twinkleCount % 2 == 0);
        ++twinkleCount;
        if (twinkleCount > kLastTwinkleStep) {
            Object().SetActive(true);
            CancelRepeat(kTwinkleCall);
        }
    });
}

void PartTimeWheelLight::StartLightUP() {
    CancelRepeat(kTwinkleCall);
    CancelRepeat(kLightUpCall);
    Object().SetActive(true);
    Invoke(kLightUpCall, kLightUpSeconds, [this] { Object().SetActive(false); });
}
