/*
 * Serves slot symbol pictures from one shared list that the first request fills.
 */
#include "game/slots/SymbolMaterial.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Materials.h"

#include <string>

SymbolMaterial& SymbolMaterial::Instance() {
    static SymbolMaterial instance;
    return instance;
}

std::shared_ptr<const engine::Material> SymbolMaterial::GainSymbolSkin(int code) {
    if (materials.empty()) {
        engine::Materials& loaded = engine::Engine::Current().Service<engine::Materials>();
        // A failed load is pushed as nullptr as well, so symbol 7 stays at index 6 even when an
        // earlier picture is missing.
        for (int c = 1; c <= maxCode; ++c) {
            materials.push_back(loaded.Load("slots/material/symbol_" + std::to_string(c)));
        }
    }
    if (code < 1 || code > static_cast<int>(materials.size())) {
        engine::Log::Error("SymbolMaterial: no picture for symbol " + std::to_string(code));
        return nullptr;
    }
    return materials[static_cast<size_t>(code - 1)];
}
