#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

/// A gallery section that shows the kit's bingo generator: a five-by-five card, a "mark" button and a
/// status line. Marking asks Binko5x5 for a card of leftLines + rightLines complete lines and colours its
/// cells: the left share's marked cells gold, the right share's blue, the others grey; the status line
/// then reads "N lines".
class BinkoCardSection : public engine::ComponentOf<BinkoCardSection> {
public:
    /// Builds the section (600 x 760 reference pixels, centred) under `parent`, inside a canvas; returns
    /// its root object "BinkoCardSection". Its cells are "card/cell0" … "card/cell24", row by row.
    static engine::SceneObject* Create(engine::SceneObject& parent);

    /// Generates a card and shows it.
    void Mark();

    /// Complete lines of the left share.
    int leftLines = 2;
    /// Complete lines of the right share.
    int rightLines = 1;
};
