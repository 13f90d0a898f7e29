/*
 * Plays named animations on numbered tracks and reports which ones have completed; it only keeps
 * time, and Pose hands names and progress to the rig. Each track is a list of entries whose front
 * is playing and whose others wait for their delay. SetAnimation replaces the list, AddAnimation
 * appends to it, and Update advances the front and moves on to the next. Durations come from the
 * loaded skeleton data and are stored in the entry when it is made.
 */
#include "engine/render/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Skeletons.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace engine {

// Carries over the skeleton and the starting animation but neither the running tracks nor the
// completion callback, so a copy does not continue the playback of its source.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : ComponentOf<SkeletonAnimation>(other), mDataName(other.mDataName), mData(other.mData),
      mStartName(other.mStartName), mStartLoop(other.mStartLoop) {}

bool SkeletonAnimation::SetSkeletonData(std::string_view resourceName) {
    mDataName = resourceName;
    // Before Awake only the name is noted, so true does not yet mean that the data exists.
    if (!mAwake) {
        return true;
    }
    // The cache has logged a missing or malformed file once for all players of it.
    mData = GetEngine().Service<Skeletons>().Load(mDataName);
    return mData != nullptr;
}

void SkeletonAnimation::SetStartingAnimation(std::string name, bool loop) {
    mStartName = std::move(name);
    mStartLoop = loop;
}

// Without data every name gets the default duration, so playback and completion still work. With
// data, -1 marks an unknown name, which MakeEntry turns into a refusal.
float SkeletonAnimation::AnimationDuration(std::string_view name) const {
    if (!mData) {
        return kDefaultDuration;
    }
    auto it = mData->durations.find(name);
    return it == mData->durations.end() ? -1.0f : it->second;
}

std::vector<SkeletonRig::Placement> SkeletonAnimation::Pose() const {
    if (!mData || mData->rig.Bones().empty()) {
        return {};
    }
    std::vector<std::pair<std::string, float>> tracks;
    // Tracks go to the rig in rising order, with empty ones left out.
    for (int t = 0; t < kMaxTracks; ++t) {
        std::string animation = CurrentAnimation(t);
        if (!animation.empty()) {
            tracks.emplace_back(std::move(animation), TrackProgress(t));
        }
    }
    return mData->rig.Pose(tracks);
}

bool SkeletonAnimation::CheckTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) {
        return true;
    }
    // Stops a debug build; where asserts are compiled out, the log line and the false result
    // remain.
    assert(false && "skeleton track index out of range");
    Log::Error("skeleton track " + std::to_string(track) + " is out of range");
    return false;
}

bool SkeletonAnimation::MakeEntry(std::string_view name, bool loop, Entry& entry) const {
    const float duration = AnimationDuration(name);
    if (duration < 0.0f) {
        Log::Warning("skeleton \"" + mDataName + "\" has no animation \"" + std::string(name) + "\"");
        return false;
    }
    entry = Entry{std::string(name), loop, duration};
    return true;
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    Entry entry;
    if (!CheckTrack(track) || !MakeEntry(name, loop, entry)) {
        return false;
    }
    if (mTracks.size() <= static_cast<size_t>(track)) {
        mTracks.resize(static_cast<size_t>(track) + 1);
    }
    // Drops the waiting entries along with the playing one. A refused name returns earlier and
    // leaves the track as it was.
    mTracks[static_cast<size_t>(track)].entries = {std::move(entry)};
    return true;
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    Entry entry;
    if (!CheckTrack(track) || !MakeEntry(name, loop, entry)) {
        return false;
    }
    if (mTracks.size() <= static_cast<size_t>(track) || mTracks[static_cast<size_t>(track)].entries.empty()) {
        // Nothing is playing to wait for, so the animation starts at once and the delay is not
        // used.
        return SetAnimation(track, name, loop);
    }
    std::vector<Entry>& entries = mTracks[static_cast<size_t>(track)].entries;
    const Entry& last = entries.back();
    // A positive delay counts from the start of the previous entry. Zero or less counts from its
    // end instead, so -0.5 starts half a second before that end.
    if (delay <= 0.0f) {
        if (last.duration <= 0.0f) {
            delay += last.time;
        } else if (last.loop) {
            // The end of the round now running: at time 5 a loop of length 2 is in its third
            // round, giving 2 * (1 + 2) = 6.
            delay += last.duration * (1.0f + std::floor(last.time / last.duration));
        } else {
            // An animation that has already run past its end hands over at its present time, not
            // at a moment gone by.
            delay += std::max(last.duration, last.time);
        }
    }
    entry.delay = std::max(delay, 0.0f);
    entries.push_back(std::move(entry));
    return true;
}

void SkeletonAnimation::ClearTracks() {
    mTracks.clear();
}

void SkeletonAnimation::ClearTrack(int track) {
    if (CheckTrack(track) && static_cast<size_t>(track) < mTracks.size()) {
        // The slot itself stays, so the numbers of higher tracks do not shift.
        mTracks[static_cast<size_t>(track)].entries.clear();
    }
}

std::string SkeletonAnimation::CurrentAnimation(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= mTracks.size() ||
        mTracks[static_cast<size_t>(track)].entries.empty()) {
        return "";
    }
    return mTracks[static_cast<size_t>(track)].entries.front().name;
}

bool SkeletonAnimation::IsComplete(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= mTracks.size() ||
        mTracks[static_cast<size_t>(track)].entries.empty()) {
        return false;
    }
    // A loop counts as complete from the end of its first round on, though it keeps playing.
    return mTracks[static_cast<size_t>(track)].entries.front().completions > 0;
}

float SkeletonAnimation::TrackTime(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= mTracks.size() ||
        mTracks[static_cast<size_t>(track)].entries.empty()) {
        return 0.0f;
    }
    return mTracks[static_cast<size_t>(track)].entries.front().time;
}

float SkeletonAnimation::TrackProgress(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= mTracks.size() ||
        mTracks[static_cast<size_t>(track)].entries.empty()) {
        return 0.0f;
    }
    const Entry& entry = mTracks[static_cast<size_t>(track)].entries.front();
    // Written this way round so that a NaN duration is caught along with zero and negative ones.
    if (!(entry.duration > 0.0f)) {
        return 0.0f;
    }
    const float progress = entry.time / entry.duration;
    // A loop keeps the fraction of its round, so time 5 of length 2 gives 0.5; a single run holds
    // at 1 once it is over.
    return entry.loop ? progress - std::floor(progress) : std::min(progress, 1.0f);
}

void SkeletonAnimation::Awake() {
    mAwake = true;
    if (!mDataName.empty() && !mData) {
        // Passes a copy of the name, since the parameter is a view and would otherwise point into
        // the very string being assigned.
        SetSkeletonData(std::string(mDataName));
    }
    if (!mStartName.empty()) {
        SetAnimation(0, mStartName, mStartLoop);
    }
}

void SkeletonAnimation::OnEnable() {
    GetEngine().Service<RenderWorld>().Join(*this);
}

void SkeletonAnimation::OnDisable() {
    if (RenderWorld* world = GetEngine().FindService<RenderWorld>()) {
        world->Leave(*this);
    }
}

void SkeletonAnimation::Update() {
    const float dt = GetEngine().GetClock().DeltaTime();
    // Call-backs run after the walk: they may set or clear tracks.
    std::vector<std::pair<int, std::string>> completed;
    for (size_t t = 0; t < mTracks.size(); ++t) {
        std::vector<Entry>& entries = mTracks[t].entries;
        if (entries.empty()) {
            continue;
        }
        entries.front().time += dt;
        // Repeats after each hand-over, because a long frame can finish several entries of one
        // track.
        for (;;) {
            Entry& current = entries.front();
            int due = 0;
            if (!current.loop) {
                due = current.time >= current.duration ? 1 : 0;
            } else if (current.duration > 0.0f) {
                // Counts whole rounds since the start, so a frame that takes a loop of length 0.5
                // to time 1.2 brings the total to 2, and each round not yet reported gets its own
                // call.
                due = static_cast<int>(std::floor(current.time / current.duration));
            } else {
                due = current.completions + 1; // a zero-length loop completes every frame
            }
            for (; current.completions < due; ++current.completions) {
                completed.emplace_back(static_cast<int>(t), current.name);
            }
            if (entries.size() < 2 || current.time < entries[1].delay) {
                break;
            }
            // The next entry receives the time past its delay, so no time is lost: 2.1 against a
            // delay of 2 starts it at 0.1. This must be read before the erase, which shifts the
            // entries.
            const float carry = current.time - entries[1].delay;
            entries.erase(entries.begin());
            entries.front().time = carry;
        }
    }
    if (mComplete) {
        // Calls go through a copy, so the running function stays alive should a callback replace
        // mComplete.
        CompleteCallback complete = mComplete;
        for (const auto& [track, name] : completed) {
            complete(track, name);
        }
    }
}

} // namespace engine
