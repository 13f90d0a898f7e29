/*
 * Turns a number into visible digits: its decimal text is reversed so that character i belongs to
 * child i, and each character picks its face from ModelNumber. Start and SetCurrentNumber both go
 * through CollectPlaces, so whichever runs first takes the children.
 */
#include "game/table/ModelNumberBase.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/DownData.h"
#include "game/table/ModelNumber.h"

#include <algorithm>

void ModelNumberBase::Start() {
    // A number set before Start has already collected the places; hiding them now would wipe it.
    if (mCollected) {
        return;
    }
    CollectPlaces();
    for (const auto& place : allChildObject) {
        place->SetActive(false);
    }
}

void ModelNumberBase::CollectPlaces() {
    if (mCollected) {
        return;
    }
    mCollected = true;
    // Both lists get one entry per child, renderer or not, so one index serves both.
    for (const auto& child : Object().Children()) {
        allChildObject.emplace_back(child.get());
        allChildMaterial.emplace_back(child->GetComponent<engine::MeshRenderer>());
    }
}

void ModelNumberBase::SetCurrentNumber(int count) {
    CollectPlaces();
    // Counters are clamped at 0 before they get here; a negative number has no digits to show.
    const std::string text = Reverse(std::to_string(std::max(count, 0)));
    // Checked before anything is hidden, so a refused number leaves the old digits standing.
    if (allChildObject.size() < text.size()) {
        engine::Log::Error("电子数字显示面板长度超长");
        return;
    }
    // Going from 100 to 99 would otherwise leave the hundreds place lit.
    for (const auto& place : allChildObject) {
        if (place) {
            place->SetActive(false);
        }
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (allChildObject[i]) {
            allChildObject[i]->SetActive(true);
        }
        if (allChildMaterial[i]) {
            allChildMaterial[i]->SetMaterial(ModelNumber::Instance().GetMaterial(text[i] - '0'));
        }
    }
}

std::string ModelNumberBase::Reverse(std::string_view text) {
    return {text.rbegin(), text.rend()};
}

int ModelNumberBase::ToInt(std::string_view text) {
    return DownData::ParseInt(text).value_or(0);
}
