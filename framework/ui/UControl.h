#pragma once

#include "engine/core/Component.h"

namespace Corvane {

/// The base of the framework's controls: Init once when it wakes, OnDispose when it is destroyed, and
/// OnShow/OnHide as SetActive switches its object.
class UControl : public engine::ComponentOf<UControl> {
public:
    void Awake() override { Init(); }
    void OnDestroy() override { OnDispose(); }

    virtual void Init() {}
    virtual void OnDispose() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    /// Switches the object, then OnShow or OnHide.
    void SetActive(bool pShow);
};

} // namespace Corvane
