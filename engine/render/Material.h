#pragma once

#include "engine/math/Color.h"

#include <string>

namespace engine {

/// How a mesh looks: a colour, an optional picture (a resource path such as "number/number_7") and a glow,
/// read from a material file assets/<name>.json {"color": [r, g, b, a], "texture": "...", "emission":
/// [r, g, b]} (every field optional). A colour alpha below 1 makes the material see-through. Materials are
/// shared and never change once loaded; a renderer swaps the whole material.
struct Material {
    /// The resource name it was loaded from ("material/turntable_yellow"), or a name of the code's.
    std::string name;
    Color color = Color::White();
    /// Resource path of the picture, "" for none.
    std::string texture;
    /// Light the surface gives off whatever lights it (black: none); alpha is unused.
    Color emission = Color::Black();

    /// True when the surface lets what is behind it show through (colour alpha below 1).
    bool Transparent() const { return color.a < 1.0f; }
};

} // namespace engine
