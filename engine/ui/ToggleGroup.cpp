/*
 * Keeps the group's members as handles and enforces that at most one stays on. Joining is
 * idempotent and drops dead handles on the way. Queries and switching go through Toggles(), which
 * filters dead members out.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(mToggles, [](const Handle<Toggle>& h) { return !h; });
    if (std::find(mToggles.begin(), mToggles.end(), &toggle) == mToggles.end()) {
        mToggles.emplace_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(mToggles, [&](const Handle<Toggle>& h) { return !h || h == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Toggles() builds a separate vector, so a value-change listener that registers or unregisters
    // members does not disturb this loop.
    for (Toggle* other : Toggles()) {
        if (other != &toggle) {
            other->SetIsOn(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto toggles = Toggles();
    return std::any_of(toggles.begin(), toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> live;
    for (const auto& h : mToggles) {
        if (Toggle* t = h.Get()) {
            live.push_back(t);
        }
    }
    return live;
}

} // namespace engine
