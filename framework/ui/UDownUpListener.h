#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "framework/core/ActionDo.h"

#include <limits>

namespace Corvane {

/// Turns presses and releases on its object into call-backs; a press closer than 0.3 real seconds to the
/// last accepted one is dropped, every release is reported.
class UDownUpListener : public engine::ComponentOf<UDownUpListener>,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    using Handler = ActionDo::EventCallback<engine::SceneObject*, int>;
    static constexpr float kGapTime = 0.3f;

    /// The listener on the object (attached when missing) with pData.
    static UDownUpListener* Get(engine::SceneObject* pGo, int pData = -1);
    static UDownUpListener* Get(const engine::Component* pComp, int pData = -1);

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    /// Clears both call-backs.
    void OnDestroy() override;

    Handler onDown;
    Handler onUp;
    int data = -1;
    double mLastClickTime = -std::numeric_limits<double>::infinity();
};

/// UDownUpListener without the guard between presses.
class UDownUp2Listener : public engine::ComponentOf<UDownUp2Listener>,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    using Handler = ActionDo::EventCallback<engine::SceneObject*, int>;

    static UDownUp2Listener* Get(engine::SceneObject* pGo, int pData = -1);
    static UDownUp2Listener* Get(const engine::Component* pComp, int pData = -1);

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnDestroy() override;

    Handler onDown;
    Handler onUp;
    int data = -1;
};

} // namespace Corvane
