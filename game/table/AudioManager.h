#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string_view>

class ClipManager;
class SourceManager;

/// The table's sound player: plays the clips named in AudioResource by name on a small set of audio
/// sources kept on its own object, picking an idle source for each sound and trimming idle ones after.
/// Muting (the settings popup) is AllPauseVolume() with stopPlayAllSound set: running sounds go on at
/// volume 0 and no new one starts, so unmuting brings the music back where it is. Main thread only.
class AudioManager : public engine::ComponentOf<AudioManager> {
public:
    AudioManager();
    /// A copy starts unstarted, with sources and clips of its own made at its first frame.
    AudioManager(const AudioManager& other);
    ~AudioManager() override;

    /// The started audio manager, or nullptr while there is none.
    static AudioManager* Instance;

    /// Starts the clip of this name on an idle source (a new one when all are busy), looped or once, then
    /// trims idle sources. Nothing while stopPlayAllSound is set; a name without a clip is logged.
    void Play(std::string_view audioName, bool isLoop);
    /// Stops every playing source whose clip has this name.
    void Stop(std::string_view audioName);
    /// Volume 0 on every source.
    void AllPauseVolume();
    /// Volume 1 on every source.
    void AllResumeVolume();
    /// Trims idle sources to two.
    void Free();

    void Start() override;
    void OnDestroy() override;

    std::unique_ptr<SourceManager> sourceManager;
    std::unique_ptr<ClipManager> clipManager;
    /// True while muted: Play starts nothing.
    bool stopPlayAllSound = false;

private:
    /// The source manager, or nullptr (after a log line naming `operation`) before the first frame.
    SourceManager* Sources(std::string_view operation) const;
};
