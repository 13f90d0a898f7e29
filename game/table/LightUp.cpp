#include "game/table/LightUp.h"

#include "engine/core/SceneObject.h"

namespace {
constexpr const char* kOffName = "LightOff";
}

void LightUp::StartLightUp() {
    Object().SetActive(true);
    // A second ball through the box keeps the light on for a full delayTime from its own pass.
    CancelRepeat(kOffName);
    Invoke(kOffName, delayTime, [this] { Object().SetActive(false); });
}
