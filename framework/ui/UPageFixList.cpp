/*
 * Snaps a horizontal scroll view to whole pages. Start sizes the content and stores a normalised
 * position for each page; the end of a drag picks one of these as the target, and Update moves the
 * view there over the following frames. Start has to run first, since with an empty position list
 * neither a drag nor PageTo selects a page. The flags isDrag and stopMove keep Update from moving
 * the view during a drag or once a glide has ended.
 */
#include "framework/ui/UPageFixList.h"

#include "engine/core/Engine.h"
#include "framework/core/TLogger.h"

#include <algorithm>
#include <cmath>

namespace Corvane {

void UPageFixList::Start() {
    engine::ScrollRect* scroll = GetComponent<engine::ScrollRect>();
    rect = scroll;
    if (scroll == nullptr || scroll->Content() == nullptr) {
        TLogger::Error("UPageFixList without a scroll view and its content on " + Object().Name());
        return;
    }
    content = scroll->Content();
    const float viewHeight = engine::RectTransform::Of(Object()).Size().y;
    content->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, static_cast<float>(child * pageWidth));
    content->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, viewHeight);
    const float w = content->Size().x;
    posList.clear();
    // One page has nowhere to scroll: its position is 0 rather than a division by zero.
    const float span = w - static_cast<float>(pageWidth);
    // Normalised scrolling runs over the content width less one page: three pages of 200 leave a
    // span of 400 and give positions 0, 0.5 and 1.
    for (int i = 0; i < child; ++i) {
        posList.push_back(span > 0.0f ? static_cast<float>(i * pageWidth) / span : 0.0f);
    }
}

float UPageFixList::Position() const {
    engine::ScrollRect* scroll = rect.Get();
    return scroll != nullptr ? scroll->NormalizedPosition().x : 0.0f;
}

void UPageFixList::Update() {
    engine::ScrollRect* scroll = rect.Get();
    if (isDrag || stopMove || scroll == nullptr) {
        return;
    }
    startTime += GetEngine().GetClock().DeltaTime();
    const float t = std::clamp(startTime * smooting, 0.0f, 1.0f);
    const float p = Position();
    // Each step starts from the current position, not from where the glide began, so the movement
    // is eased. With smooting at 4, t reaches 1 after 0.25 seconds and the view lands on the
    // target.
    scroll->SetHorizontalNormalizedPosition(p + (targethorizontal - p) * t);
    if (startTime * smooting >= 1.0f) {
        stopMove = true;
    }
}

void UPageFixList::OnBeginDrag(const engine::PointerEventData& /*data*/) {
    isDrag = true;
    startDragHorizontal = Position();
}

void UPageFixList::OnEndDrag(const engine::PointerEventData& /*data*/) {
    isDrag = false;
    if (posList.empty()) {
        return;
    }
    const float p = Position();
    // The drag's travel, scaled by sensitivity, is added to where it stopped. With pages at 0, 0.5
    // and 1 and a sensitivity of 0.5, a drag from 0 to 0.2 aims at 0.3 and picks page 1, while 0.2
    // alone would pick page 0.
    const float target = std::clamp(p + (p - startDragHorizontal) * sensitivity, 0.0f, 1.0f);
    int page = 0;
    float best = std::fabs(posList[0] - target);
    for (int i = 1; i < static_cast<int>(posList.size()); ++i) {
        const float distance = std::fabs(posList[static_cast<size_t>(i)] - target);
        if (distance < best) {
            best = distance;
            page = i;
        }
    }
    // OnPageChanged runs inside this call, before the glide is set up, so targethorizontal still
    // holds its earlier value there.
    SetPageIndex(page);
    startTime = 0.0f;
    stopMove = false;
    targethorizontal = posList[static_cast<size_t>(page)];
}

void UPageFixList::PageTo(int i) {
    engine::ScrollRect* scroll = rect.Get();
    if (i < 0 || i >= static_cast<int>(posList.size()) || scroll == nullptr) {
        return;
    }
    scroll->SetHorizontalNormalizedPosition(posList[static_cast<size_t>(i)]);
    // The target moves with the view, so a glide still running stays on this page and does not
    // pull back to the old one.
    targethorizontal = posList[static_cast<size_t>(i)];
    SetPageIndex(i);
}

// The index starts at -1, so the first selection of page 0 is reported as a change too.
void UPageFixList::SetPageIndex(int i) {
    if (i == currentPageIndex) {
        return;
    }
    currentPageIndex = i;
    if (OnPageChanged) {
        OnPageChanged(i);
    }
}

} // namespace Corvane
