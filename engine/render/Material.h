#pragma once

#include "engine/math/Color.h"

#include <string>

namespace engine {

/// How a mesh looks: a colour and an optional picture (a resource path such as "number/number_7"), read
/// from a material file assets/<name>.json {"color": [r, g, b, a], "texture": "..."}. Materials are shared
/// and never change once loaded; a renderer swaps the whole material.
struct Material {
    /// The resource name it was loaded from ("material/turntable_yellow"), or a name of the code's.
    std::string name;
    Color color = Color::White();
    /// Resource path of the picture, "" for none.
    std::string texture;
};

} // namespace engine
