/*
 * Keeps the wheel's box renderers in a list indexed by box number, paints them from the stored
 * colours and turns the wheel in fixed steps. Start must fill the list before
 * SetWheelBoxColorState can paint anything; until then the call only logs a warning. Later calls
 * repaint a single box and do not write the colour back to GameData::wheelColorList.
 */
#include "game/table/TurnTable.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/GameData.h"
#include "game/table/WheelMaterial.h"

#include <memory>
#include <string>

void TurnTable::Start() {
    turntableAward.assign(kBoxCount, {});
    for (int i = 0; i < kBoxCount; ++i) {
        const std::string name = "turntable_award" + std::to_string(i);
        engine::SceneObject* box = Object().FindChild(name);
        engine::MeshRenderer* renderer = box != nullptr ? box->GetComponent<engine::MeshRenderer>() : nullptr;
        if (renderer == nullptr) {
            engine::Log::Warning("TurnTable: the wheel has no box renderer \"" + name + "\"");
            // Skipping leaves an empty handle at this index, so the later boxes keep their own
            // numbers.
            continue;
        }
        turntableAward[i] = renderer;
    }
    // The loading scene restores the stored colours; a list it could not read keeps the six defaults, so
    // a short list here only leaves the boxes it lacks in the colour the scene gave them.
    const std::vector<int>& colours = GameData::wheelColorList;
    if (colours.size() < static_cast<size_t>(kBoxCount)) {
        engine::Log::Warning("TurnTable: " + std::to_string(colours.size()) + " wheel colours for " +
                             std::to_string(kBoxCount) + " boxes");
    }
    // Bounded by both sizes: four stored colours paint boxes 0 to 3, and colours beyond the sixth
    // are ignored.
    for (int i = 0; i < kBoxCount && static_cast<size_t>(i) < colours.size(); ++i) {
        SetWheelBoxColorState(i, colours[i]);
    }
}

void TurnTable::FixedUpdate() {
    engine::Transform& transform = GetTransform();
    // A fixed angle per physics step, not scaled by time: 400 steps make one full turn, as 400 ×
    // 0.9 is 360.
    transform.SetLocalRotation(transform.LocalRotation() *
                               engine::Quaternion::AngleAxis(kDegreesPerStep, engine::Vector3::Forward()));
}

void TurnTable::SetWheelBoxColorState(int index, int type) {
    if (index < 0 || static_cast<size_t>(index) >= turntableAward.size() || !turntableAward[index]) {
        engine::Log::Warning("TurnTable: no wheel box " + std::to_string(index) + " to paint");
        return;
    }
    std::shared_ptr<const engine::Material> skin = WheelMaterial::Instance().SetSkin(type);
    if (skin == nullptr) {
        return;
    }
    turntableAward[index]->SetMaterial(std::move(skin));
}
