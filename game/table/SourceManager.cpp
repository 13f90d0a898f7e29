/*
 * Shares a growing set of audio sources on one object between sounds. GetFreeAudio reuses the
 * first idle source or adds one, and ReleaseFreeAudio shrinks the list again. The source handed
 * out stays idle until its caller starts it, so a second request before that gets the same one.
 */
#include "game/table/SourceManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

SourceManager::SourceManager(engine::SceneObject& owner) : go(owner) {
    for (int i = 0; i < AudioSourceCount; ++i) {
        allSources.emplace_back(go.AddComponent<engine::AudioSource>());
    }
}

engine::AudioSource& SourceManager::GetFreeAudio() {
    for (const engine::Handle<engine::AudioSource>& source : allSources) {
        if (source && !source->IsPlaying()) {
            return *source;
        }
    }
    engine::AudioSource* added = go.AddComponent<engine::AudioSource>();
    allSources.emplace_back(added);
    return *added;
}

void SourceManager::ReleaseFreeAudio() {
    int idle = 0;
    for (const engine::Handle<engine::AudioSource>& source : allSources) {
        // The count rises only for idle sources because the tests before it short-circuit: with
        // idle, playing, idle, idle, only the last is the third idle one and is collected.
        if (source && !source->IsPlaying() && ++idle > kKeptIdleSources) {
            tmpSources.push_back(source.Get());
        }
    }
    // Handles leave the list before the sources are destroyed, so no entry is left pointing at a
    // removed source.
    std::erase_if(allSources, [this](const engine::Handle<engine::AudioSource>& source) {
        return !source || std::find(tmpSources.begin(), tmpSources.end(), source.Get()) != tmpSources.end();
    });
    for (engine::AudioSource* source : tmpSources) {
        source->GetEngine().Destroy(source);
    }
    tmpSources.clear();
}

void SourceManager::Stop(std::string_view audioName) {
    for (const engine::Handle<engine::AudioSource>& source : allSources) {
        if (source && source->IsPlaying() && source->Clip() && source->Clip()->Name() == audioName) {
            source->Stop();
        }
    }
}

void SourceManager::AllPauseVolume() {
    SetAllVolumes(0.0f);
}

void SourceManager::AllResumeVolume() {
    SetAllVolumes(1.0f);
}

void SourceManager::SetAllVolumes(float volume) {
    for (const engine::Handle<engine::AudioSource>& source : allSources) {
        if (source) {
            source->SetVolume(volume);
        }
    }
}
