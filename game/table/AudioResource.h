#pragma once

#include <string>
#include <vector>

/// The names of the table's sound clips, which the audio manager loads when it starts. The table controller
/// fills it from GameConstData::audioResource before it adds the audio manager. Main thread only.
class AudioResource {
public:
    /// The process-wide instance, created on first use.
    static AudioResource& Instance();

    /// Clip names; each is loaded from "AudioAssets/" + name and played by that name.
    std::vector<std::string> audioResource;
};
