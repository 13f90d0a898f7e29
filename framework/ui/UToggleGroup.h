#pragma once

#include "engine/base/Handle.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/UControl.h"

#include <vector>

namespace Corvane {

class UToggle;

/// How a toggle group chooses its first toggle.
enum class ToggleGroupType { Menu = 1 };

/// The toggles of its children, of which exactly the one asked for is on; each change raises click(object,
/// index, state) for every toggle of the group.
class UToggleGroup : public engine::ComponentOf<UToggleGroup, UControl> {
public:
    /// Once: collects the children's toggles in order and, with firstSelect in Menu mode, turns the one at
    /// index 1 on.
    void Init() override;
    /// Init again.
    void ForeceInit();
    /// Turns pToggle to pOn and every other toggle to the opposite; nothing when it already is.
    void Notify(UToggle* pToggle, bool pOn);
    void NotifyOn(int pIndex);
    void NotifyOff(int pIndex);
    /// The first-select rule again.
    void CheckType();
    /// The group's toggles in child order.
    std::vector<UToggle*> getList() const;

    ToggleGroupType toggleType = ToggleGroupType::Menu;
    bool firstSelect = false;
    engine::UiEvent<engine::SceneObject*, int, bool> click;

private:
    std::vector<engine::Handle<UToggle>> m_ToggleList;
    bool m_Init = false;
};

} // namespace Corvane
