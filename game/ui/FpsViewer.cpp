/*
 * Creates a red text label under its own object and measures the frame rate against real time.
 * Start makes the label and sets the time base; Update then counts frames until
 * kUpdateShowDeltaTime has passed, turns the count into a rate and opens a new window. The rate
 * divides by the time measured, so a window that runs long does not skew it.
 */
#include "game/ui/FpsViewer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr int kFontSize = 30;
constexpr float kBoxSize = 100.0f;
/// The readout's box starts this far left of the screen's middle, at the top edge.
constexpr float kBoxLeftOfMiddle = 200.0f;

} // namespace

void FpsViewer::Start() {
    SceneObject* box = GetEngine().CreateObject("FpsText", &Object());
    RectTransform& rect = RectTransform::Of(*box);
    rect.SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
    rect.SetPivot(Vector2(0.0f, 1.0f));
    rect.SetSizeDelta(Vector2(kBoxSize, kBoxSize));
    // The anchor is the parent's top-left corner, so the offset counts from the left edge: a
    // reference width of 1000 would give 500 - 200 = 300.
    rect.SetAnchoredPosition(Vector2(Canvas::kReferenceWidth * 0.5f - kBoxLeftOfMiddle, 0.0f));
    Text* text = box->AddComponent<Text>();
    text->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    text->SetFontSize(kFontSize);
    text->SetRaycastTarget(false);
    text->SetText("FPS: ");
    mFontStyle = text;
    // This frame's time has already run when Start is called, and its Update counts it.
    const Clock& clock = GetEngine().GetClock();
    mLastUpdateShowTime = clock.RealTime() - clock.UnscaledDeltaTime();
}

void FpsViewer::Update() {
    ++mFrameUpdate;
    const double now = GetEngine().GetClock().RealTime();
    if (Clock::IsReached(now, mLastUpdateShowTime + kUpdateShowDeltaTime)) {
        const double elapsed = now - mLastUpdateShowTime;
        char buffer[32];
        // Dividing by a double keeps the fraction: 7 frames in 0.112 s read "62.50".
        std::snprintf(buffer, sizeof buffer, "%.2f", mFrameUpdate / elapsed);
        mFps = buffer;
        mFrameUpdate = 0;
        mLastUpdateShowTime = now;
    }
    if (mFontStyle) {
        mFontStyle->SetText("FPS: " + mFps);
    }
}
