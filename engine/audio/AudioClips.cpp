/*
 * Turns a resource path into a decoded clip by resolving the file, reading it whole and passing
 * its bytes to AudioClip::FromWav, giving up with nullptr at the first step that fails.
 */
#include "engine/audio/AudioClips.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> LoadClip(const Resources& resources, const std::string& path) {
    std::optional<std::string> file = resources.FullPath(path + ".wav");
    if (!file) {
        Log::Error("audio clip \"" + path + "\" is not a resource path");
        return nullptr;
    }
    std::optional<std::string> bytes = Resources::ReadFile(*file);
    if (!bytes) {
        Log::Error("audio clip \"" + path + "\" not found (" + *file + ")");
        return nullptr;
    }
    // For "AudioAssets/drop" the slash is at 11, so the name is "drop"; a path without a slash is
    // used whole.
    const size_t slash = path.rfind('/');
    std::shared_ptr<const AudioClip> clip =
        AudioClip::FromWav(slash == std::string::npos ? path : path.substr(slash + 1), *bytes);
    if (!clip) {
        Log::Error("audio clip \"" + path + "\" could not be loaded from " + *file);
    }
    return clip;
}

} // namespace

// The loader keeps a reference to the engine's Resources, which must outlive its use.
AudioClips::AudioClips(Engine& engine)
    : ResourceCache<AudioClip>([&resources = engine.GetResources()](const std::string& path) {
          return LoadClip(resources, path);
      }) {}

} // namespace engine
