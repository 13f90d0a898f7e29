#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <functional>
#include <vector>

namespace Corvane {

/// A horizontal scroll view of `child` pages of `pageWidth` that, when a drag ends, glides to the page
/// nearest to where the drag was heading (pages numbered from 0). It sits on the scroll view's object.
class UPageFixList : public engine::ComponentOf<UPageFixList>,
                     public engine::IBeginDragHandler,
                     public engine::IEndDragHandler {
public:
    /// Sizes the content to the pages and works out their positions.
    void Start() override;
    /// Glides towards the chosen page.
    void Update() override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    /// Chooses the page nearest to the drag's target (the lower of two equally near) and glides there.
    void OnEndDrag(const engine::PointerEventData& data) override;

    /// Jumps to page i (nothing for an index out of range).
    void PageTo(int i);
    /// Stores a new page index and runs OnPageChanged with it.
    void SetPageIndex(int i);

    engine::Handle<engine::ScrollRect> rect;
    float targethorizontal = 0.0f;
    bool isDrag = false;
    /// The pages' normalised positions.
    std::vector<float> posList;
    int currentPageIndex = -1;
    std::function<void(int)> OnPageChanged;
    engine::Handle<engine::RectTransform> content;
    bool stopMove = true;
    float smooting = 4.0f;
    float sensitivity = 0.0f;
    float startTime = 0.0f;
    int child = 0;
    int pageWidth = 0;
    float startDragHorizontal = 0.0f;

private:
    float Position() const;
};

} // namespace Corvane
