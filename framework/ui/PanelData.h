#pragma once

#include "framework/ui/PanelState.h"

#include <any>
#include <vector>

namespace Corvane {

/// What the panel manager keeps of a panel.
struct PanelData {
    PanelState state = PanelState::None;
    /// The panel darkens what lies under it.
    bool isMask = false;
    /// The arguments of the last OpenPanel that gave some.
    std::vector<std::any> param;
    bool hasInit = false;
};

} // namespace Corvane
