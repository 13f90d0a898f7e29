/*
 * Hands out the materials for the digits 0 to 9 from a process-wide cache. The first valid request
 * loads all ten, and later ones are plain lookups; a number outside the range is logged and gets
 * nullptr.
 */
#include "game/table/ModelNumber.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Materials.h"

#include <string>

namespace {
constexpr int kDigitCount = 10;
}

ModelNumber& ModelNumber::Instance() {
    static ModelNumber instance;
    return instance;
}

std::shared_ptr<const engine::Material> ModelNumber::GetMaterial(int number) {
    if (number < 0 || number >= kDigitCount) {
        engine::Log::Error("ModelNumber: no digit face for " + std::to_string(number));
        return nullptr;
    }
    if (materials.empty()) {
        engine::Materials& loaded = engine::Engine::Current().Service<engine::Materials>();
        // Loading in ascending order makes each digit its own index.
        for (int digit = 0; digit < kDigitCount; ++digit) {
            materials.push_back(loaded.Load("number/number_" + std::to_string(digit)));
        }
    }
    return materials[static_cast<size_t>(number)];
}
