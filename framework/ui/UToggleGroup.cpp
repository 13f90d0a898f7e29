/*
 * Collects the toggles among the direct children and makes them act as one choice. A tapped toggle
 * calls Notify, which sets the whole list and raises one click per toggle; NotifyOn and NotifyOff
 * look a toggle up by index and go the same way. The list holds handles, and getList leaves out
 * toggles that have gone.
 */
#include "framework/ui/UToggleGroup.h"

#include "engine/core/SceneObject.h"
#include "framework/ui/UToggle.h"

namespace Corvane {

void UToggleGroup::Init() {
    if (m_Init) {
        return;
    }
    m_Init = true;
    m_ToggleList.clear();
    engine::SceneObject& go = Object();
    for (size_t i = 0; i < go.ChildCount(); ++i) {
        if (auto* toggle = go.Child(i)->GetComponent<UToggle>()) {
            // The toggle is initialised first, so its width is known before CheckType moves its
            // cursor.
            toggle->Init();
            toggle->SetGroup(this);
            // The index is the child's position, not its place in the list: with a toggle, a label
            // and a toggle as children, the indices are 0 and 2.
            toggle->index = static_cast<int>(i);
            m_ToggleList.emplace_back(toggle);
        }
    }
    CheckType();
}

void UToggleGroup::ForeceInit() {
    m_Init = false;
    Init();
}

void UToggleGroup::CheckType() {
    if (firstSelect && toggleType == ToggleGroupType::Menu) {
        NotifyOn(1);
    }
}

std::vector<UToggle*> UToggleGroup::getList() const {
    std::vector<UToggle*> list;
    for (const auto& handle : m_ToggleList) {
        if (UToggle* toggle = handle.Get()) {
            list.push_back(toggle);
        }
    }
    return list;
}

void UToggleGroup::Notify(UToggle* pToggle, bool pOn) {
    if (pToggle == nullptr || pToggle->isOn == pOn) {
        return;
    }
    for (UToggle* toggle : getList()) {
        // With A on, asking for B gives A off, B on and C off, and C raises its event too although
        // it was off before.
        const bool state = toggle == pToggle ? pOn : !pOn;
        toggle->Set(state);
        click.Invoke(&toggle->Object(), toggle->index, state);
    }
}

void UToggleGroup::NotifyOn(int pIndex) {
    for (UToggle* toggle : getList()) {
        if (toggle->index == pIndex) {
            Notify(toggle, true);
            return;
        }
    }
}

void UToggleGroup::NotifyOff(int pIndex) {
    for (UToggle* toggle : getList()) {
        if (toggle->index == pIndex) {
            Notify(toggle, false);
            return;
        }
    }
}

} // namespace Corvane
