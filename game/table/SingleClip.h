#pragma once

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

/// One of the table's loaded sounds.
class SingleClip {
public:
    /// Starts the clip on an idle source with the given looping; nothing when the source is busy or the
    /// clip could not be loaded (its load has logged why).
    void Play(engine::AudioSource& audioSource, bool isLoop) const;

    std::shared_ptr<const engine::AudioClip> clip;
};
