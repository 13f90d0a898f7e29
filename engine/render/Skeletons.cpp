/*
 * Supplies the loader that the skeleton cache runs for a resource name: it finds and reads the
 * JSON file, and Parse turns the text into animation lengths and a rig. A missing file or unusable
 * lengths give null, while a malformed rig alone still gives data with an empty rig.
 */
#include "engine/render/Skeletons.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

const std::string kFallback = std::to_string(SkeletonAnimation::kDefaultDuration) + " s";

std::shared_ptr<const SkeletonData> Parse(const std::string& name, const std::string& file,
                                          const std::string& text) {
    // Broken text gives a discarded value instead of an exception, which then fails the object
    // test.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* animations =
        doc.is_object() && doc.contains("animations") ? &doc["animations"] : nullptr;
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    bool valid = animations != nullptr && animations->is_object();
    if (valid) {
        for (const auto& [animation, seconds] : animations->items()) {
            // The type is tested first because reading a string as a number would throw. Zero is a
            // valid length, a negative one is not.
            if (!seconds.is_number() || !(seconds.get<double>() >= 0.0)) {
                // One bad length rejects the whole file, including lengths already read.
                valid = false;
                break;
            }
            data->durations[animation] = seconds.get<float>();
        }
    }
    if (!valid) {
        Log::Error("skeleton data \"" + name + "\" (" + file +
                   ") needs {\"animations\": {name: seconds}}; its animations last " + kFallback);
        return nullptr;
    }
    // A broken rig leaves the timelines playable; Parse has logged why nothing is drawn.
    data->rig = SkeletonRig::Parse(name, text).value_or(SkeletonRig());
    return data;
}

} // namespace

// The loader keeps a reference to the engine's Resources, which must therefore outlive any load.
Skeletons::Skeletons(Engine& engine)
    : ResourceCache<SkeletonData>([&resources = engine.GetResources()](const std::string& name) {
          std::optional<std::string> file = resources.FullPath(name + ".json");
          std::optional<std::string> text = file ? Resources::ReadFile(*file) : std::nullopt;
          // The path appears in the message only when the file was located but could not be read.
          if (!text) {
              Log::Error("skeleton data \"" + name + "\" not found" + (file ? " (" + *file + ")" : "") +
                         "; its animations last " + kFallback);
              return std::shared_ptr<const SkeletonData>();
          }
          return Parse(name, *file, *text);
      }) {}

} // namespace engine
