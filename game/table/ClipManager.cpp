/*
 * Loads the clips that AudioResource names into a list parallel to the names and finds one by a
 * linear search, so both lists must keep the same length and order.
 */
#include "game/table/ClipManager.h"

#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "game/table/AudioResource.h"

ClipManager::ClipManager(engine::Engine& engine) : clipName(AudioResource::Instance().audioResource) {
    engine::AudioClips& clips = engine.Service<engine::AudioClips>();
    allSingleClip.reserve(clipName.size());
    for (const std::string& name : clipName) {
        allSingleClip.push_back(SingleClip{clips.Load("AudioAssets/" + name)});
    }
}

const SingleClip* ClipManager::FindClipByName(std::string_view name) const {
    for (size_t i = 0; i < clipName.size(); ++i) {
        if (clipName[i] == name) {
            // Points into the vector, so adding clips later could leave it dangling.
            return &allSingleClip[i];
        }
    }
    return nullptr;
}
