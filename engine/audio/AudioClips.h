#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineService.h"
#include "engine/core/ResourceCache.h"

namespace engine {

class Engine;

/// The engine's clips by resource path: "AudioAssets/drop" is the file assets/AudioAssets/drop.wav.
/// Each path is read once; later loads share the clip. A path that cannot be loaded is logged once and
/// reads as nullptr from then on. Main thread only.
class AudioClips : public EngineService, public ResourceCache<AudioClip> {
public:
    explicit AudioClips(Engine& engine);
};

} // namespace engine
