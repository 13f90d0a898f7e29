#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Corvane::Kit {
class SlotMachine;
}

/// A gallery section that shows the kit's reel machine: three SlotMachine reels in a window, a "spin"
/// button and a status line. A spin runs the reels for spinSeconds and stops them one after another on
/// the pictures of `result`; the status line then reads "Stopped on a b c" (picture indices).
class SlotMachineSection : public engine::ComponentOf<SlotMachineSection> {
public:
    /// Number of reels.
    static constexpr int kReelCount = 3;
    /// The pictures each reel shows.
    static constexpr int kPictureCount = 12;

    /// Builds the section (600 x 440 reference pixels, centred) under `parent`, inside a canvas; returns
    /// its root object "SlotMachineSection".
    static engine::SceneObject* Create(engine::SceneObject& parent);

    /// Starts every reel and schedules the stops on `result`; ignored while a spin is under way.
    void Spin();
    /// True while any reel runs or settles.
    bool Spinning() const { return mStopped < kReelCount && mStarted; }
    /// The reels, left to right (nullptr once gone).
    Corvane::Kit::SlotMachine* Reel(int index) const;

    /// Picture index (0 … kPictureCount − 1) each reel stops on, left to right; a missing or
    /// out-of-range entry stops on picture 0.
    std::vector<int> result{6, 6, 6};
    /// Seconds the first reel runs before it is stopped.
    float spinSeconds = 1.0f;
    /// Seconds between one reel's stop and the next.
    float stopGap = 0.3f;

private:
    /// The picture reel `reelIndex` stops on.
    int StopIndex(int reelIndex) const;
    void OnReel(int mode, int code);
    void ShowStatus(const std::string& status);

    int mStopped = 0;
    bool mStarted = false;
};
