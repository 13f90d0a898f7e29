/*
 * Chooses the colour of a wheel box and supplies the material for it. RandomMaterial turns the
 * wheel table's rate and one or two random draws into a colour number; SetSkin turns such a number
 * into a material. The two share only that numbering, so the enum must keep the order of
 * kMaterialNames.
 */
#include "game/table/WheelMaterial.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Materials.h"
#include "game/state/GameData.h"
#include "game/state/WheelData.h"

#include <string>

namespace {

enum Colour { kYellow = 0, kGreen = 1, kBlue = 2, kColourCount = 3 };

} // namespace

WheelMaterial& WheelMaterial::Instance() {
    static WheelMaterial instance;
    return instance;
}

std::shared_ptr<const engine::Material> WheelMaterial::SetSkin(int index) {
    if (index < 0 || index >= kColourCount) {
        engine::Log::Warning("WheelMaterial: wheel colour " + std::to_string(index) + " has no material");
        return nullptr;
    }
    // Filled once in name order, so a colour number is also an index into the list.
    if (material.empty()) {
        engine::Materials& materials = engine::Engine::Current().Service<engine::Materials>();
        for (const char* name : kMaterialNames) {
            material.push_back(materials.Load(name));
        }
    }
    return material[index];
}

int WheelMaterial::RandomMaterial() {
    const int rate =
        WheelData::Instance().CheckDollarRate(GameData::dropNormalBallCount, GameData::DollarAmount);
    engine::Log::Info("生成美币概率:" + std::to_string(rate));
    engine::Random& random = engine::Random::Global();
    int colour = kGreen;
    // The draw is 0 to 99: at a rate of 30, 0 to 29 pass on towards green and 30 to 99 give
    // yellow.
    if (random.Range(0, 100) >= rate) {
        // The yellow-or-blue coin is drawn for a plain yellow box too, so that one draw always takes the
        // same numbers from the generator whatever it gives.
        random.Range(1, 3);
        colour = kYellow;
    } else if (GameData::DollarAmount > kGreenDollarCeiling) {
        // The upper bound is exclusive, so this draws 1 or 2. A balance of exactly 17500 still
        // turns green.
        colour = random.Range(1, 3) == 1 ? kYellow : kBlue;
    }
    engine::Log::Info("生成美币概率type:" + std::to_string(colour));
    return colour;
}
