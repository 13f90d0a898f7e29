#pragma once

#include "engine/core/Component.h"

/// One symbol face of a reel; shows its picture through the renderer on its own object.
class SymbolBase : public engine::ComponentOf<SymbolBase> {
public:
    /// Draws a code from 1 … maxCode − 1 (the top code never comes up at random) and shows it.
    void RandomCode();
    /// Gives the face the picture of symbol `code`.
    void SetSymbolSkin(int code);

    /// The code shown when drawn at random.
    int code = 0;
    /// The highest symbol code.
    int maxCode = 12;
};
