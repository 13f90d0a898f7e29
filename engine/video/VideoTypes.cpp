/*
 * Connects scene fields to the video player: the registered loader hands each player to a reader,
 * which uses the player's setters except for the target reference.
 */
#include "engine/video/VideoTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/video/VideoPlayer.h"

#include <vector>

namespace engine {

/// Reads the reference field, which a player being loaded has no object to resolve against yet.
class VideoFieldReader {
public:
    static void Load(VideoPlayer& v, const ComponentFields& f) {
        if (f.Has("source")) {
            v.SetSource(f.String("source"));
        }
        // A scene without this field keeps the player's current value.
        v.SetMuted(f.Bool("muted", v.Muted()));
        if (f.Has("renderSize")) {
            const std::vector<int> size = f.IntList("renderSize");
            // Checked before the setter, which would only log and keep the old size: [720, 0] or a
            // single number ends in Fail.
            if (size.size() == 2 && size[0] > 0 && size[1] > 0) {
                v.SetRenderSize(size[0], size[1]);
            } else {
                f.Fail("\"renderSize\" must be [width, height] in whole pixels above 0");
            }
        }
        f.Ref("targetImage", v.mTarget);
    }
};

void RegisterVideoTypes(TypeRegistry& registry) {
    registry.Register<VideoPlayer>(
        "VideoPlayer", [](VideoPlayer& v, const ComponentFields& f) { VideoFieldReader::Load(v, f); });
}

} // namespace engine
