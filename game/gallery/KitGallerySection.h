#pragma once

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

/// One section of the kit gallery: the object name of its cell (the script driver's path to it is
/// "KitGallery/<name>/..."), the title shown above it, and the function that fills its stage, a 320 x 300
/// rectangle below the title.
struct KitGallerySection {
    std::string name;
    std::string title;
    std::function<void(engine::SceneObject& stage)> build;
};
