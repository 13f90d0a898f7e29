#pragma once

#include "engine/base/Handle.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class SceneObject;
} // namespace engine

/// The audio sources of the table's sound player, all on one object: an idle one is picked for each new
/// sound, a new one is added when every source is busy, and idle ones beyond two are removed again.
class SourceManager {
public:
    /// Number of sources added to the owner object at the start.
    static constexpr int AudioSourceCount = 2;
    /// Idle sources kept after a trim.
    static constexpr int kKeptIdleSources = 2;

    /// Adds AudioSourceCount sources to `owner`, which outlives this manager (a component on it owns it).
    explicit SourceManager(engine::SceneObject& owner);

    /// The first source that is not playing; when all are, a new one added to the owner object.
    engine::AudioSource& GetFreeAudio();
    /// Removes and destroys every idle source after the second idle one, in list order; playing sources stay.
    void ReleaseFreeAudio();
    /// Stops every playing source whose clip has this name.
    void Stop(std::string_view audioName);
    /// Volume 0 on every source; they play on silently.
    void AllPauseVolume();
    /// Volume 1 on every source.
    void AllResumeVolume();

    /// The sources, in the order they were added; a source destroyed from elsewhere reads as null until
    /// the next trim drops it.
    std::vector<engine::Handle<engine::AudioSource>> allSources;
    /// Scratch list of the sources a trim removes.
    std::vector<engine::AudioSource*> tmpSources;
    /// The object that carries the sources.
    engine::SceneObject& go;

private:
    void SetAllVolumes(float volume);
};
