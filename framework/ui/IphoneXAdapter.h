#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"

namespace Corvane {

/// Makes room for a notched (full-screen) display on its first frame, only when GameConfig::isFullScreen:
/// type 1 adds `height` to the rectangle's height; type 2 moves it up by `pos`; type 3 does as type 2
/// when `pos` is not 0, and otherwise stretches the rectangle's height to reach `targetTransform`.
class IphoneXAdapter : public engine::ComponentOf<IphoneXAdapter> {
public:
    void Start() override;

    int type = 1;
    float pos = 0.0f;
    float height = 0.0f;
    engine::ObjectRef<engine::RectTransform> targetTransform;
    engine::Handle<engine::RectTransform> mRt;
};

} // namespace Corvane
