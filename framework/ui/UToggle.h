#pragma once

#include "engine/base/Handle.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/UControl.h"

namespace Corvane {

class UToggleGroup;

/// A switch with a sliding cursor: on shows `foreground` with the cursor at the right end (x = the
/// toggle's width), off shows `background` with the cursor at x 0. Alone, a tap slides the cursor over
/// 0.4 s (taps are ignored meanwhile) and then raises click(object, 0, isOn); in a group, a tap asks the
/// group to turn it on.
class UToggle : public engine::ComponentOf<UToggle, UControl> {
public:
    static constexpr float kSlideSeconds = 0.4f;

    /// Once: measures the width, listens to taps on itself and its cursor, shows isOn.
    void Init() override;
    /// Init again.
    void ForeInit();
    /// Shows the state at once, without an event.
    void Set(bool on);
    void RawOn();
    void RawOff();
    /// A tap on the toggle or its cursor.
    void OnToggleClick();
    /// The group the toggle belongs to, or nullptr.
    UToggleGroup* Group() const { return mGroup.Get(); }
    void SetGroup(UToggleGroup* pGroup) { mGroup = pGroup; }
    /// Whether the cursor is sliding.
    bool Sliding() const { return mIsTweenCursor; }

    engine::ObjectRef<engine::RectTransform> background;
    engine::ObjectRef<engine::RectTransform> foreground;
    engine::ObjectRef<engine::RectTransform> cursor;
    engine::UiEvent<engine::SceneObject*, int, bool> click;
    bool isOn = false;
    int index = 0;

private:
    void PutCursor(float x);
    engine::Handle<UToggleGroup> mGroup;
    bool mInit = false;
    float mToggleWight = 0.0f;
    bool mIsTweenCursor = false;
};

} // namespace Corvane
