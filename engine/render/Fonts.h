#pragma once

#include "engine/core/EngineService.h"
#include "engine/core/ResourceCache.h"
#include "engine/render/Font.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Resources;

/// The engine's fonts by resource name: "fonts/DejaVuSans" is the file assets/fonts/DejaVuSans.ttf (or
/// .otf, .ttc). A shipped "<name>-Bold" file becomes its bold face, and the shipped CJK font supplies the
/// glyphs it lacks. Each name is read once and shared; a missing or damaged file is logged once and reads
/// as nullptr from then on. Main thread only.
class Fonts : public EngineService {
public:
    /// The font that supplies the glyphs (Chinese, Japanese, Korean) the other fonts lack.
    static constexpr std::string_view kFallbackFont = "fonts/WenQuanYiMicroHei";

    explicit Fonts(Engine& engine);

    /// The font of this resource name, or nullptr (logged once) when its file is missing or damaged.
    std::shared_ptr<const Font> Load(std::string_view resourceName);

private:
    /// The font file of a resource name; nullptr when there is none (logged unless `optional`) or
    /// FreeType cannot read it (logged).
    std::unique_ptr<Font> Read(const std::string& name, bool optional) const;

    const Resources& mResources;
    ResourceCache<Font> mFonts;
};

} // namespace engine
