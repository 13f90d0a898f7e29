#pragma once

#include "engine/core/SceneObject.h"
#include "engine/render/RgbaImage.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane {

/// One asset of an interface module: a view template or a picture.
struct UIAsset {
    /// The template's object name, or the picture's resource name.
    std::string name;
    /// A detached copy of the template (set for templates only).
    std::shared_ptr<const engine::SceneObject> prefab;
    /// The decoded picture (set for pictures only).
    std::shared_ptr<const engine::RgbaImage> sprite;
};

/// The asset layer of the view loader. An interface module is the text asset "ui_modules/<module>", a
/// JSON object listing prefab names under "templates" and picture resource names under "sprites"; a
/// module loads as a whole, in the frame after it was asked for, so that a view never appears inside the
/// caller's frame. Main thread only.
class AssetHelper {
public:
    using LoadCallback = std::function<void(const std::string& pModuleName, std::vector<UIAsset> pAssets)>;

    static constexpr const char* kModuleRoot = "ui_modules/";

    /// Loads every asset of the module on the current engine and hands them over in its next frame. A
    /// missing or malformed module, template or picture is logged and left out.
    static void LoadUI(const std::string& pModuleName, LoadCallback pCallback);
    /// Drops the engine's decoded copy of a picture.
    static void UnloadAsset(std::string_view pPicture);
};

} // namespace Corvane
