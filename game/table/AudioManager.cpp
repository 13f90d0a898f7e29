/*
 * Plays and stops sounds by name, with ClipManager finding the clip and SourceManager supplying
 * the source that plays it. Start creates both helpers and publishes the component through
 * Instance. Calls that arrive earlier go through Sources, which logs them and returns null so that
 * they do nothing.
 */
#include "game/table/AudioManager.h"

#include "engine/base/Log.h"
#include "game/table/ClipManager.h"
#include "game/table/SourceManager.h"

#include <string>

AudioManager* AudioManager::Instance = nullptr;

AudioManager::AudioManager() = default;

// The two helpers are not copied, so they stay null until the copy's own Start; the mute flag is
// carried over.
AudioManager::AudioManager(const AudioManager& other)
    : engine::ComponentOf<AudioManager>(other), stopPlayAllSound(other.stopPlayAllSound) {}

// Defined here because the unique_ptr members need the complete helper types to destroy them.
AudioManager::~AudioManager() = default;

void AudioManager::Start() {
    Instance = this;
    sourceManager = std::make_unique<SourceManager>(Object());
    clipManager = std::make_unique<ClipManager>(GetEngine());
}

void AudioManager::OnDestroy() {
    // A manager that has since been replaced must not clear the pointer to its successor.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AudioManager::Play(std::string_view audioName, bool isLoop) {
    if (stopPlayAllSound) {
        return;
    }
    SourceManager* sources = Sources("play a sound");
    if (sources == nullptr) {
        return;
    }
    // Start makes both helpers, so a non-null source manager means the clip manager exists too.
    // Looking up the clip first keeps an unknown name from taking a source.
    const SingleClip* clip = clipManager->FindClipByName(audioName);
    if (clip == nullptr) {
        engine::Log::Warning("AudioManager: no sound clip named \"" + std::string(audioName) + "\"");
        return;
    }
    clip->Play(sources->GetFreeAudio(), isLoop);
    sources->ReleaseFreeAudio();
}

void AudioManager::Stop(std::string_view audioName) {
    if (SourceManager* sources = Sources("stop a sound")) {
        sources->Stop(audioName);
    }
}

void AudioManager::AllPauseVolume() {
    if (SourceManager* sources = Sources("silence its sources")) {
        sources->AllPauseVolume();
    }
}

void AudioManager::AllResumeVolume() {
    if (SourceManager* sources = Sources("restore its volume")) {
        sources->AllResumeVolume();
    }
}

void AudioManager::Free() {
    if (SourceManager* sources = Sources("trim its sources")) {
        sources->ReleaseFreeAudio();
    }
}

SourceManager* AudioManager::Sources(std::string_view operation) const {
    if (!sourceManager) {
        engine::Log::Warning("AudioManager on \"" + Object().Name() + "\" has not started; cannot " +
                             std::string(operation));
    }
    return sourceManager.get();
}
