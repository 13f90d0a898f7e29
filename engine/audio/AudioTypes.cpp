/*
 * Applies scene fields to an AudioSource through its setters, passing the current values as
 * fallbacks.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>("AudioSource", [](AudioSource& s, const ComponentFields& f) {
        if (f.Has("clip")) {
            // A source that has not woken only stores this path; Awake loads it.
            s.SetClip(std::string_view(f.String("clip")));
        }
        s.SetLoop(f.Bool("loop", s.Loop()));
        const float volume = f.Float("volume", s.Volume());
        // Checked before SetVolume, which would quietly clamp 1.5 to 1.
        if (volume < 0.0f || volume > 1.0f) {
            f.Fail("field \"volume\" must lie between 0 and 1");
        }
        s.SetVolume(volume);
        s.SetMute(f.Bool("mute", s.Mute()));
        s.SetPlayOnAwake(f.Bool("playOnAwake", s.PlayOnAwake()));
    });
}

} // namespace engine
