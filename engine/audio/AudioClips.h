#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineService.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Resources;

/// The engine's clips by resource path: "AudioAssets/drop" is the file assets/AudioAssets/drop.wav.
/// Each path is read once; later loads share the clip. A path that cannot be loaded is logged once and
/// reads as nullptr from then on. Main thread only.
class AudioClips : public EngineService {
public:
    explicit AudioClips(Engine& engine);

    /// The clip of this resource path (without the ".wav"), or nullptr when it is missing or damaged.
    std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);

private:
    const Resources& mResources;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> mClips;
};

} // namespace engine
