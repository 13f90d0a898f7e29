#include "game/table/SingleClip.h"

#include "engine/audio/AudioSource.h"

void SingleClip::Play(engine::AudioSource& audioSource, bool isLoop) const {
    if (audioSource.IsPlaying() || !clip) {
        return;
    }
    audioSource.SetClip(clip);
    // Looping is set before the start so that a sound card never sees a looped clip run out.
    audioSource.SetLoop(isLoop);
    audioSource.Play();
}
