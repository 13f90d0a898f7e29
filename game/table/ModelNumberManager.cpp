/*
 * Connects the counters in GameData with the digit displays on the table. Start looks the scene
 * objects up by name and makes sure the four displays carry a ModelNumberBase; until then the
 * display handles are empty and Show skips them. A counter setter clamps first, then shows the
 * clamped value, and the ball count and super bonus also go to the settings. The blink is separate
 * from the digits: a named repeating call switches the whole ball display object on and off.
 */
#include "game/table/ModelNumberManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/state/GameData.h"
#include "game/table/ModelNumberBase.h"
#include "game/table/NumTwinkle.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kBlinkName = "NumberSphereState";
constexpr double kBlinkSeconds = 0.3;

/// The display on the object of this name, given one if it has none; null (logged) without the object.
ModelNumberBase* AddDisplay(engine::Engine& engine, const char* name) {
    engine::SceneObject* object = engine.FindAny(name);
    if (object == nullptr) {
        engine::Log::Warning(std::string("ModelNumberManager: no display \"") + name + "\"");
        return nullptr;
    }
    // A component already on the object is reused, so two of them never drive the same digit
    // places.
    if (auto* display = object->GetComponent<ModelNumberBase>()) {
        return display;
    }
    return object->AddComponent<ModelNumberBase>();
}

void Show(const engine::Handle<ModelNumberBase>& display, int value) {
    if (display) {
        display->SetCurrentNumber(value);
    }
}

} // namespace

void ModelNumberManager::Start() {
    engine::Engine& engine = GetEngine();
    number_sphere = engine.FindAny("number_sphere");
    numberPartTimeObject = engine.FindAny("number_partTime");
    commaObject = engine.FindAny("comma");
    // The chase component is looked up on "comma", so a missing object and a missing component end
    // in the same warning below.
    if (commaObject) {
        numTwinkle = commaObject->GetComponent<NumTwinkle>();
    }
    if (!numTwinkle) {
        engine::Log::Warning("ModelNumberManager: no light chase (NumTwinkle) on \"comma\"");
    }
    numberSphere = AddDisplay(engine, "number_sphere");
    numberPartTime = AddDisplay(engine, "number_partTime");
    numberSuperBouns = AddDisplay(engine, "number_superBouns");
    numberSuperBounsRight = AddDisplay(engine, "number_superBounsRight");
}

int ModelNumberManager::NormalBallCount() const {
    return GameData::SurlusNormalBall;
}

void ModelNumberManager::NormalBallCount(int value) {
    // A value of 10005 becomes 9999 and -3 becomes 0, so the count always fits four digits and
    // never reaches the display negative.
    GameData::SurlusNormalBall = std::clamp(value, 0, kMaxNormalBall);
    // Jackpot time keeps 9999 on the display; its end sets the count again to show the real one.
    if (!GameData::JackpotTigger) {
        Show(numberSphere, GameData::SurlusNormalBall);
    }
    // Outside the jackpot check, so balls won or spent while the display is held are still stored.
    GetEngine().Settings().SetInt("SurlusNormalBall", GameData::SurlusNormalBall);
}

int ModelNumberManager::NnumberPartTime() const {
    return GameData::SurlusPartyTime;
}

void ModelNumberManager::NnumberPartTime(int value) {
    GameData::SurlusPartyTime = std::clamp(value, 0, kMaxPartTime);
    Show(numberPartTime, GameData::SurlusPartyTime);
}

int ModelNumberManager::SuperBounsCount() const {
    return GameData::SuperBouns;
}

void ModelNumberManager::SuperBounsCount(int value) {
    GameData::SuperBouns = std::clamp(value, 0, kMaxSuperBouns);
    Show(numberSuperBouns, GameData::SuperBouns);
    Show(numberSuperBounsRight, GameData::SuperBouns);
    GetEngine().Settings().SetInt("SuperBouns", GameData::SuperBouns);
}

void ModelNumberManager::PlayNumberSphereStateAnim() {
    // Restarting at 0 makes the first step an even one, so the blink begins with the display
    // shown.
    numberSphereState = 0;
    // A second jackpot while one blinks would otherwise run two blinks out of step.
    CancelRepeat(kBlinkName);
    Repeat(kBlinkName, 0.0, kBlinkSeconds, [this] { NumberSphereState(); });
}

void ModelNumberManager::NumberSphereState() {
    if (number_sphere) {
        // Steps 0, 1, 2, 3 give shown, hidden, shown, hidden. The digit places keep their own
        // states because their parent object is switched.
        number_sphere->SetActive(numberSphereState % 2 == 0);
    }
    ++numberSphereState;
}

void ModelNumberManager::StopNumberSphereStateAnim() {
    CancelRepeat(kBlinkName);
    // The blink may be cancelled just after an odd step, which left the display hidden.
    if (number_sphere) {
        number_sphere->SetActive(true);
    }
}
