/*
 * Keeps isOn, the two state pictures and the cursor's x in step. RawOn and RawOff are where the
 * state changes, and Set chooses between them. Init has to run before a tap can arrive, because it
 * measures the width used as the cursor's right end and hooks the taps. OnToggleClick then either
 * hands the tap to the group or slides the cursor and calls Set when the slide is over.
 */
#include "framework/ui/UToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/ui/UClickListener.h"
#include "framework/ui/UToggleGroup.h"

namespace Corvane {

void UToggle::Init() {
    if (mInit) {
        return;
    }
    mInit = true;
    mToggleWight = engine::RectTransform::Of(Object()).Size().x;
    // The tap call-back holds a handle instead of a raw pointer, so a tap that arrives after the
    // toggle has gone finds null and does nothing.
    engine::Handle<UToggle> self(this);
    const auto onTap = [self](engine::SceneObject*, int) {
        if (UToggle* toggle = self.Get()) {
            toggle->OnToggleClick();
        }
    };
    UClickListener::Get(&Object())->clickCallback = onTap;
    if (engine::RectTransform* knob = cursor.Get(Object())) {
        UClickListener::Get(&knob->Object())->clickCallback = onTap;
    }
    Set(isOn);
}

void UToggle::ForeInit() {
    // Dropping the flag makes Init measure the width again, which is needed after the toggle has
    // been resized.
    mInit = false;
    Init();
}

void UToggle::PutCursor(float x) {
    if (engine::RectTransform* knob = cursor.Get(Object())) {
        knob->SetAnchoredPosition({x, knob->AnchoredPosition().y});
    }
}

void UToggle::Set(bool on) {
    if (on) {
        RawOn();
    } else {
        RawOff();
    }
}

void UToggle::RawOn() {
    isOn = true;
    if (engine::RectTransform* rect = foreground.Get(Object())) {
        rect->Object().SetActive(true);
    }
    if (engine::RectTransform* rect = background.Get(Object())) {
        rect->Object().SetActive(false);
    }
    PutCursor(mToggleWight);
}

void UToggle::RawOff() {
    isOn = false;
    if (engine::RectTransform* rect = background.Get(Object())) {
        rect->Object().SetActive(true);
    }
    if (engine::RectTransform* rect = foreground.Get(Object())) {
        rect->Object().SetActive(false);
    }
    PutCursor(0.0f);
}

void UToggle::OnToggleClick() {
    if (mIsTweenCursor) {
        return;
    }
    if (UToggleGroup* group = mGroup.Get()) {
        // The group is asked for on, never for off, so a tap on the toggle that is already on
        // changes nothing and raises no event.
        group->Notify(this, true);
        return;
    }
    const bool on = !isOn;
    engine::RectTransform* knob = cursor.Get(Object());
    // With no cursor to slide, the state changes and the event is raised within the tap itself.
    if (knob == nullptr) {
        Set(on);
        click.Invoke(&Object(), 0, isOn);
        return;
    }
    mIsTweenCursor = true;
    engine::Handle<engine::RectTransform> handle(knob);
    engine::Handle<UToggle> self(this);
    // For a width of 80, turning on slides x from its present value to 80 and turning off slides
    // it to 0; y is read afresh at each step and kept. isOn holds the old state until the slide
    // completes.
    engine::Tweens::To([handle] { return handle.Get() != nullptr ? handle->AnchoredPosition().x : 0.0f; },
                       [handle](float x) {
                           if (engine::RectTransform* rect = handle.Get()) {
                               rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
                           }
                       },
                       on ? mToggleWight : 0.0f, kSlideSeconds)
        .SetTarget(Object())
        .OnComplete([self, on] {
            if (UToggle* toggle = self.Get()) {
                toggle->mIsTweenCursor = false;
                // Set runs before the event, so a handler sees the new state and pictures, and
                // Sliding() is already false.
                toggle->Set(on);
                toggle->click.Invoke(&toggle->Object(), 0, toggle->isOn);
            }
        });
}

} // namespace Corvane
