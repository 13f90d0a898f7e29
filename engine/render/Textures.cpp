/*
 * Loads pictures for the cache: the loader given to the constructor finds the PNG file, reads its
 * bytes and decodes them to a shared image, logging and returning null if a step fails.
 */
#include "engine/render/Textures.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/PngDecoder.h"

#include <cstdint>
#include <span>

namespace engine {

Textures::Textures(Engine& engine)
    : ResourceCache<RgbaImage>([&resources = engine.GetResources()](const std::string& name) {
          std::optional<std::string> file = resources.FullPath(name + ".png");
          std::optional<std::string> bytes = file ? Resources::ReadFile(*file) : std::nullopt;
          if (!bytes) {
              Log::Error("picture \"" + name + "\" not found" + (file ? " (" + *file + ")" : ""));
              return std::shared_ptr<const RgbaImage>();
          }
          // The span only views the bytes, so `bytes` has to stay alive until Decode returns.
          std::optional<RgbaImage> image = PngDecoder::Decode(std::span<const std::uint8_t>(
              reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
          if (!image) {
              Log::Error("picture \"" + name + "\" (" + *file + ") is not a readable PNG");
              return std::shared_ptr<const RgbaImage>();
          }
          return std::make_shared<const RgbaImage>(std::move(*image));
      }) {}

} // namespace engine
