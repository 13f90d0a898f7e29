#pragma once

#include "engine/core/Component.h"
#include "engine/render/SkeletonData.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A skeletal animation player with tracks: each track plays one named animation, once or looped, and
/// may queue more to follow. Animation lengths come from the skeleton's data (see SkeletonData, shared
/// through the Skeletons cache); without it every name is accepted and lasts kDefaultDuration. Time is game
/// time. The window's renderers draw the poses (the 3D pass at the object's transform, an interface
/// SkeletonGraphic at its rectangle); headless only the tracks' timelines run.
class SkeletonAnimation : public ComponentOf<SkeletonAnimation> {
public:
    /// Length of every animation of a skeleton without a data file, in seconds.
    static constexpr float kDefaultDuration = 1.0f;
    /// Track indices run from 0 to kMaxTracks - 1.
    static constexpr int kMaxTracks = 16;
    /// Runs each time an animation reaches its end: once for a single play, at the end of every cycle
    /// when looping.
    using CompleteCallback = std::function<void(int track, const std::string& animation)>;

    SkeletonAnimation() = default;
    /// A copy (Instantiate) keeps the skeleton data and starting animation, not the tracks or call-back.
    SkeletonAnimation(const SkeletonAnimation& other);

    /// Uses the skeleton data file of this resource name. Before the component has woken (scene data)
    /// the name is kept and loaded then. False (logged) when the file is missing or malformed; every
    /// animation then lasts kDefaultDuration.
    bool SetSkeletonData(std::string_view resourceName);
    /// The animation started on track 0 when the component wakes ("" for none), and whether it loops.
    void SetStartingAnimation(std::string name, bool loop);

    /// Plays `name` on `track` now, replacing what runs there and dropping what was queued. False
    /// (logged) for an animation the skeleton does not have or a track out of range.
    bool SetAnimation(int track, std::string_view name, bool loop);
    /// Queues `name` on `track` to start `delay` seconds after the last queued (or running) entry began;
    /// a delay of 0 or less counts from that entry's end (its current cycle's end when it loops). Plays
    /// at once on an empty track. False as for SetAnimation.
    bool AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f);
    /// Empties every track.
    void ClearTracks();
    /// Empties one track.
    void ClearTrack(int track);

    /// The animation running on `track`, "" when the track is empty.
    std::string CurrentAnimation(int track) const;
    /// True when the running animation has reached its end at least once; false for an empty track.
    bool IsComplete(int track) const;
    /// Seconds into the running entry of `track` (0 for an empty track).
    float TrackTime(int track) const;
    /// How far the running entry of `track` is through its animation, in [0, 1]: within the current cycle
    /// when looping, held at 1 once a single play has ended; 0 for an empty track or a zero length.
    float TrackProgress(int track) const;
    /// Resource name of the skeleton data ("" for none).
    const std::string& SkeletonDataName() const { return mDataName; }
    /// The loaded skeleton data; null before waking, without a name, or when it could not be loaded.
    const SkeletonData* Data() const { return mData.get(); }
    /// Where each bone of the skeleton's rig lies now (see SkeletonRig::Pose), posed by the animations
    /// running on its tracks; empty when it has no rig. The renderers draw from this.
    std::vector<SkeletonRig::Placement> Pose() const;
    /// Length of an animation of this skeleton in seconds; -1 when it has no such animation.
    float AnimationDuration(std::string_view name) const;
    void SetCompleteCallback(CompleteCallback callback) { mComplete = std::move(callback); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Entry {
        std::string name;
        bool loop = false;
        float duration = kDefaultDuration;
        float time = 0.0f;
        float delay = 0.0f; // for queued entries: time on the previous entry's clock at which this one starts
        int completions = 0;
    };
    struct Track {
        std::vector<Entry> entries; // [0] runs, the rest wait in order
    };

    bool CheckTrack(int track) const;
    bool MakeEntry(std::string_view name, bool loop, Entry& entry) const;

    std::string mDataName;
    std::shared_ptr<const SkeletonData> mData; // null: every name is accepted and lasts the default
    std::string mStartName;
    bool mStartLoop = false;
    bool mAwake = false;
    std::vector<Track> mTracks;
    CompleteCallback mComplete;
};

} // namespace engine
