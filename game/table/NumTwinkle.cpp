/*
 * Runs a light chase over four child lights and swaps it with the party-time seconds. Awake finds
 * the seconds display, Start collects the lights and starts a repeating call, and that call moves
 * index on and relights the row. Show switches the chase's own object and the seconds display in
 * opposite directions.
 */
#include "game/table/NumTwinkle.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace {
constexpr int kLightCount = 4;
/// The chase's last step: four lit steps (0 … 3) and three dark ones (4 … 6).
constexpr int kLastStep = 6;
constexpr const char* kRepeatName = "StartTwinkle";
} // namespace

void NumTwinkle::Awake() {
    // Found while the scene is fresh: once the chase shows, the seconds display is hidden and Find
    // would pass it over.
    mPartTimeNumber = GetEngine().FindAny("number_partTime");
}

void NumTwinkle::Start() {
    twinkleNumList.clear();
    for (int i = 0; i < kLightCount; ++i) {
        engine::SceneObject* light = Object().FindChild("number_comma" + std::to_string(i));
        if (light == nullptr) {
            engine::Log::Warning("NumTwinkle: \"comma\" has no light \"number_comma" + std::to_string(i) +
                                 "\"");
        }
        // A missing light still takes its slot as an empty handle, so the positions of the others
        // keep matching index.
        twinkleNumList.emplace_back(light);
    }
    for (const auto& light : twinkleNumList) {
        if (light) {
            light->SetActive(false);
        }
    }
    if (twinkleNumList[0]) {
        twinkleNumList[0]->SetActive(true);
    }
    CancelRepeat(kRepeatName);
    Repeat(kRepeatName, 0.0, twinkleTime, [this] { StartTwinkle(); });
}

void NumTwinkle::Show(bool isShow) {
    Object().SetActive(isShow);
    // Covers a call that comes before Awake has found the display, or after the handle has gone
    // empty.
    if (!mPartTimeNumber) {
        mPartTimeNumber = GetEngine().FindAny("number_partTime");
    }
    if (mPartTimeNumber) {
        mPartTimeNumber->SetActive(!isShow);
    }
}

void NumTwinkle::StartTwinkle() {
    // The index runs 0 to 6 and back to 0, seven steps, or 2.8 s a round at the default 0.4 s.
    index = index >= kLastStep ? 0 : index + 1;
    for (const auto& light : twinkleNumList) {
        if (light) {
            light->SetActive(false);
        }
    }
    // Steps 4 to 6 lie past the four lights, so this bounds test is what produces the dark pause.
    if (index < static_cast<int>(twinkleNumList.size()) && twinkleNumList[static_cast<size_t>(index)]) {
        twinkleNumList[static_cast<size_t>(index)]->SetActive(true);
    }
}
