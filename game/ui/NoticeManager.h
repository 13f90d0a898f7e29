#pragma once

#include "engine/core/Component.h"

/// The notice marquee on "notice". Not built yet: its first frame logs so and the strip stays as the scene
/// made it. Main thread only.
class NoticeManager : public engine::ComponentOf<NoticeManager> {
public:
    /// Logs that the marquee is not built yet.
    void Start() override;
    /// Builds the items from the notice lists (not built yet: logs).
    void InitItems() {}
    /// Destroys the current items (not built yet).
    void ClearItemParentChildren() {}
};
