#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEvent.h"

namespace Corvane {

/// A horizontal scroll view of equal pages, numbered from 1, that reports the page a drag has moved to
/// (pageChanged). It sits on the scroll view's object; Init starts it.
class UPageList : public engine::ComponentOf<UPageList>,
                  public engine::IBeginDragHandler,
                  public engine::IEndDragHandler {
public:
    /// pCount pages of pWidth (positive) reference pixels, with pPrefix before the first and pAfterFix
    /// after the last; page 1, listening to the scroll view.
    void Init(int pCount, int pWidth, int pPrefix, int pAfterFix);
    void OnBeginDrag(const engine::PointerEventData& data) override;
    /// Only logs "TT__End Drag".
    void OnEndDrag(const engine::PointerEventData& data) override;

    /// Works out the page from the content's position and the drag's direction (see ChangePage).
    void CheckPage();
    /// Raises pageChanged for a page in range that differs from the current one.
    void ChangePage(int p);
    /// Moves the content to page p (nothing above m_Count) and raises pageChanged.
    void PageTo(int p);
    void CallValueChange() { pageChanged.Invoke(curPage); }
    int GetContentLength() const { return m_Prefix + m_Count * m_EachWidth + m_AfterFix; }

    engine::Handle<engine::ScrollRect> m_ScrollRect;
    engine::UiEvent<int> pageChanged;
    int m_Count = 0;
    int m_EachWidth = 1;
    int m_Prefix = 0;
    int m_AfterFix = 0;
    float m_OldContentY = 0.0f;
    int m_StartX = 0;
    int curPage = 0;

private:
    int ContentX() const;
    int mListenerId = 0;
};

} // namespace Corvane
