#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Text;
}

/// The hit counters of the boxes of Velmoor::boxTable, shown in the texts "award0" …: how often each box
/// has been passed since the scene started.
class GameTest : public engine::ComponentOf<GameTest> {
public:
    /// Finds one text per box and shows 0 in each.
    void Start() override;

    /// Writes counter `index`'s hit count into its text, then counts one more hit.
    void UpdateAwardNum(int index);

    /// The texts "award0" … (null where the scene has none).
    std::vector<engine::Handle<engine::Text>> awardList;
    /// The hit counts, one per box.
    std::vector<int> awawdCount;
};
