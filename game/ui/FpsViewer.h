#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

/// An on-screen frame-rate readout, "FPS: " and the frames per second of real time, refreshed every
/// tenth of a second near the top of the screen.
class FpsViewer : public engine::ComponentOf<FpsViewer> {
public:
    /// Real seconds between two readouts at the least.
    static constexpr float kUpdateShowDeltaTime = 0.1f;

    void Start() override;
    void Update() override;

    /// The frames per second of the last readout, two decimals ("" before the first).
    const std::string& Fps() const { return mFps; }
    /// The text that shows the readout (made on the first frame).
    engine::Text* Label() const { return mFontStyle.Get(); }

private:
    double mLastUpdateShowTime = 0.0;
    int mFrameUpdate = 0;
    engine::Handle<engine::Text> mFontStyle;
    std::string mFps;
};
