/*
 * Tracks which page a horizontal scroll view is on and reports changes. Init has to run first: it
 * stores the page measures and hooks CheckPage to the scroll view's value changes. OnBeginDrag
 * records where the content stood, and CheckPage compares the present offset with it to tell the
 * direction before it picks a page for ChangePage.
 */
#include "framework/ui/UPageList.h"

#include "engine/ui/RectTransform.h"
#include "framework/core/TLogger.h"

#include <cmath>
#include <cstdlib>

namespace Corvane {

void UPageList::Init(int pCount, int pWidth, int pPrefix, int pAfterFix) {
    // The width is a divisor in CheckPage, so zero must not get through.
    if (pWidth <= 0) {
        TLogger::Error("UPageList needs a positive page width, not " + std::to_string(pWidth));
        pWidth = 1;
    }
    m_Count = pCount;
    m_EachWidth = pWidth;
    m_Prefix = pPrefix;
    m_AfterFix = pAfterFix;
    curPage = 0;
    engine::ScrollRect* scroll = GetComponent<engine::ScrollRect>();
    // Init may run again; dropping the earlier listener keeps one scroll change from running
    // CheckPage twice.
    if (engine::ScrollRect* old = m_ScrollRect.Get()) {
        old->OnValueChanged().RemoveListener(mListenerId);
    }
    m_ScrollRect = scroll;
    if (scroll == nullptr) {
        TLogger::Error("UPageList without a scroll view on " + Object().Name());
        return;
    }
    // The listener holds a handle, not a bare pointer, so a call after this component has gone
    // finds nothing and does nothing.
    engine::Handle<UPageList> self(this);
    mListenerId = scroll->OnValueChanged().AddListener([self](engine::Vector2) {
        if (UPageList* list = self.Get()) {
            list->CheckPage();
        }
    });
    if (engine::RectTransform* content = scroll->Content()) {
        m_OldContentY = content->AnchoredPosition().y;
    }
}

int UPageList::ContentX() const {
    engine::ScrollRect* scroll = m_ScrollRect.Get();
    engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    // Content moves to negative x as later pages come in, so the absolute value grows with the
    // page.
    return content != nullptr ? static_cast<int>(std::fabs(content->AnchoredPosition().x)) : 0;
}

void UPageList::OnBeginDrag(const engine::PointerEventData& /*data*/) {
    m_StartX = ContentX();
}

void UPageList::OnEndDrag(const engine::PointerEventData& /*data*/) {
    TLogger::Debug("TT__End Drag");
}

void UPageList::CheckPage() {
    const int a = ContentX();
    int page = curPage;
    if (a < m_StartX) {
        const int d = a - m_AfterFix;
        if (d % m_EachWidth < 0) {
            page = 1;
        } else {
            page = d / m_EachWidth + 1;
            // Going back, a neighbouring page counts only once less than 100 of it is still out of
            // view. From page 3 with width 600 and no m_AfterFix, offset 1100 leaves 500 and stays
            // on 3, while 680 leaves 80 and gives page 2.
            if (std::abs(curPage - page) < 2 && d % m_EachWidth >= 100) {
                page = curPage;
            }
        }
    } else {
        const int d = a - m_Prefix;
        if (d < 0) {
            page = 1;
        } else {
            const int q = d / m_EachWidth;
            // Going forward, the next page counts once more than 200 of it has come in: on page 1
            // with width 600 and no m_Prefix, offset 150 stays and 250 gives page 2. If the offset
            // is two or more pages from curPage, the threshold is skipped.
            page = (std::abs(curPage - (q + 1)) >= 2 || d % m_EachWidth > 200) ? q + 2 : curPage;
        }
    }
    ChangePage(page);
}

void UPageList::ChangePage(int p) {
    // CheckPage runs on each scroll change, so without the equality test one page would be
    // reported over and over.
    if (p > m_Count || p == curPage) {
        return;
    }
    curPage = p;
    pageChanged.Invoke(p);
}

void UPageList::PageTo(int p) {
    if (p > m_Count) {
        return;
    }
    curPage = p;
    if (engine::ScrollRect* scroll = m_ScrollRect.Get()) {
        if (engine::RectTransform* content = scroll->Content()) {
            // Page 1 sits at x 0 and page 3 of width 600 at -1200; the y saved by Init keeps the
            // vertical position.
            content->SetAnchoredPosition(
                {static_cast<float>(m_EachWidth) * static_cast<float>(1 - p), m_OldContentY});
        }
    }
    // Unlike ChangePage, this reports the page even when it was already the current one.
    pageChanged.Invoke(p);
}

} // namespace Corvane
