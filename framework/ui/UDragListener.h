#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace Corvane {

/// Forwards the drags on its object (begin, each move, end, and a drop onto it) to call-backs.
class UDragListener : public engine::ComponentOf<UDragListener>,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IDropHandler {
public:
    using Handler = std::function<void(const engine::PointerEventData&)>;

    /// The listener on the object, attached when missing.
    static UDragListener* Get(engine::SceneObject* pGo);
    static UDragListener* Get(const engine::Component* pComp);

    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    void OnDrop(const engine::PointerEventData& data) override;

    /// Kept for the listener's users; the listener does not read it.
    engine::Handle<engine::RectTransform> parent;
    Handler onBegine;
    Handler onEnd;
    Handler onDrag;
    Handler onDrop;
};

} // namespace Corvane
