/*
 * Finds a font file by resource name, reads it and attaches its bold and fallback faces. Load goes
 * through mFonts, whose loader builds on Read and calls mFonts again for the fallback face.
 */
#include "engine/render/Fonts.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#include <filesystem>

namespace engine {

Fonts::Fonts(Engine& engine)
    : mResources(engine.GetResources()),
      mFonts([this](const std::string& name) -> std::shared_ptr<const Font> {
          std::shared_ptr<Font> font = Read(name, false);
          if (font == nullptr) {
              return nullptr;
          }
          // For "fonts/DejaVuSans" this reads "fonts/DejaVuSans-Bold". Without such a file the
          // bold face is null and bold runs use the regular one.
          font->SetBold(Read(name + "-Bold", true));
          // The fallback itself is read without one, so loading it cannot come back here for itself.
          if (name != kFallbackFont) {
              if (std::shared_ptr<const Font> fallback = mFonts.Load(kFallbackFont)) {
                  font->AddFallback(std::move(fallback));
              }
          }
          return font;
      }) {}

std::shared_ptr<const Font> Fonts::Load(std::string_view resourceName) {
    return mFonts.Load(resourceName);
}

std::unique_ptr<Font> Fonts::Read(const std::string& name, bool optional) const {
    const std::optional<std::string> base = mResources.FullPath(name);
    if (!base) {
        Log::Error("font \"" + name + "\" is not a resource path");
        return nullptr;
    }
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        const std::string file = *base + extension;
        // The error code overload does not throw; a path that cannot be examined counts as absent.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            continue;
        }
        std::optional<std::string> bytes = Resources::ReadFile(file);
        // This reason stands when the file cannot be read; FromBytes replaces it when it rejects
        // the bytes.
        std::string error = "it cannot be read";
        std::unique_ptr<Font> font = bytes ? Font::FromBytes(name, std::move(*bytes), error) : nullptr;
        if (font == nullptr) {
            Log::Error("font \"" + name + "\" (" + file + ") is damaged: " + error);
        }
        // The first file that exists decides, so a damaged .ttf does not lead on to an .otf.
        return font;
    }
    // Only absence is quiet for an optional font; a damaged file is logged above either way.
    if (!optional) {
        Log::Error("font \"" + name + "\" not found (" + *base + ".ttf)");
    }
    return nullptr;
}

} // namespace engine
