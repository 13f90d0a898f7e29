/*
 * Loads materials from JSON files for the cache that Materials inherits. The constructor hands
 * ResourceCache a loader that resolves the name to a path, reads the text and passes it to Parse.
 * Both steps log their own failure and return nullptr, so a caller sees one kind of failure.
 */
#include "engine/render/Materials.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::shared_ptr<const Material> Parse(const std::string& name, const std::string& file,
                                      const std::string& text) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested below
    // together with valid JSON that is no object.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("material \"" + name + "\" (" + file + ") is not a JSON object");
        return nullptr;
    }
    // The colour reader of scene files serves here too: the same [r, g, b, a] and "#RRGGBB" forms.
    std::vector<std::string> errors;
    ComponentFields fields(doc, errors);
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = fields.Col("color", Color::White());
    material->texture = fields.String("texture");
    material->emission = fields.Col("emission", Color::Black());
    // One bad field rejects the whole material, and the joined line reports all collected errors
    // at once.
    if (!errors.empty()) {
        std::string joined;
        for (const auto& e : errors) {
            joined += (joined.empty() ? "" : "; ") + e;
        }
        Log::Error("material \"" + name + "\" (" + file + "): " + joined);
        return nullptr;
    }
    return material;
}

} // namespace

// The loader holds a reference to the engine's Resources, which must therefore outlive this cache.
Materials::Materials(Engine& engine)
    : ResourceCache<Material>([&resources = engine.GetResources()](const std::string& name) {
          std::optional<std::string> file = resources.FullPath(name + ".json");
          std::optional<std::string> text = file ? Resources::ReadFile(*file) : std::nullopt;
          if (!text) {
              Log::Error("material \"" + name + "\" not found" + (file ? " (" + *file + ")" : ""));
              return std::shared_ptr<const Material>();
          }
          return Parse(name, *file, *text);
      }) {}

} // namespace engine
