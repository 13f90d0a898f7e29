#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "framework/core/ActionDo.h"

#include <limits>

namespace Corvane {

/// Turns clicks on its object into call-backs. Single clicks closer than kGapime to the last accepted one
/// are dropped; with a double-click call-back only double clicks (two within kDuobleClickTime) are
/// reported. Times are real seconds.
class UClickListener : public engine::ComponentOf<UClickListener>, public engine::IPointerClickHandler {
public:
    using Handler = ActionDo::EventCallback<engine::SceneObject*, int>;

    static constexpr float kDuobleClickTime = 0.2f;
    static constexpr float kGapime = 0.3f;

    /// Run after every accepted single click of any listener.
    static inline ActionDo::EventCallback<> callback;

    /// The listener on the object (attached when missing; its graphic then catches taps) with pData.
    static UClickListener* Get(engine::SceneObject* pGo, int pData = -1);
    static UClickListener* Get(const engine::Component* pComp, int pData = -1);

    void OnPointerClick(const engine::PointerEventData& data) override;
    /// Clears clickCallback.
    void OnDestroy() override { clickCallback = nullptr; }

    Handler clickCallback;
    Handler doubleCallback;
    int mData = -1;
    /// Far in the past, so that the first click is always accepted.
    double mLastClickTime = -std::numeric_limits<double>::infinity();
    int mClickCount = 0;
};

} // namespace Corvane
