#include "engine/audio/AudioClips.h"

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"

namespace engine {

AudioClips::AudioClips(Engine& engine) : mResources(engine.GetResources()) {}

std::shared_ptr<const AudioClip> AudioClips::Load(std::string_view resourcePath) {
    if (auto it = mClips.find(resourcePath); it != mClips.end()) {
        return it->second;
    }
    std::shared_ptr<const AudioClip> clip;
    std::string path(resourcePath);
    if (std::optional<std::string> file = mResources.FullPath(path + ".wav")) {
        if (std::optional<std::string> bytes = Resources::ReadFile(*file)) {
            const size_t slash = path.rfind('/');
            clip = AudioClip::FromWav(slash == std::string::npos ? path : path.substr(slash + 1), *bytes);
            if (!clip) {
                Log::Error("audio clip \"" + path + "\" could not be loaded from " + *file);
            }
        } else {
            Log::Error("audio clip \"" + path + "\" not found (" + *file + ")");
        }
    } else {
        Log::Error("audio clip \"" + path + "\" is not a resource path");
    }
    mClips.emplace(std::move(path), clip);
    return clip;
}

} // namespace engine
