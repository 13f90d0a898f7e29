#pragma once

#include "engine/core/Component.h"

/// The lottery activity button on "prizebutton". Not built yet: each operation logs that it was asked for.
/// Main thread only.
class ActivityManager : public engine::ComponentOf<ActivityManager> {
public:
    /// Shows (true) or hides the activity button.
    void SetActivityState(bool isShow);
    /// Shows the drops counted towards the next lucky draw.
    void UpdateProessData();
};
