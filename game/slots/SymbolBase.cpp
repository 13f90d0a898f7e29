/*
 * Chooses a face's symbol and puts the matching material on its renderer; a skin set directly
 * leaves code as it was.
 */
#include "game/slots/SymbolBase.h"

#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/slots/SymbolMaterial.h"

void SymbolBase::RandomCode() {
    // With maxCode 12 the draw gives 1 to 11.
    code = engine::Random::Global().Range(1, maxCode);
    SetSymbolSkin(code);
}

void SymbolBase::SetSymbolSkin(int skinCode) {
    // A face without a renderer is left as it is, with no message.
    if (auto* renderer = Object().GetComponentInChildren<engine::MeshRenderer>(true)) {
        renderer->SetMaterial(SymbolMaterial::Instance().GainSymbolSkin(skinCode));
    }
}
