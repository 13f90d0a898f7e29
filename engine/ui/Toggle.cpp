/*
 * Holds an on/off state, shows it by enabling a graphic, and coordinates with an optional group. A
 * click goes through SetIsOn, which updates the graphic, tells the group, then raises the event.
 * The toggle is registered with its group only between enabling and disabling, and mJoined
 * remembers where.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// mJoined is not copied, because the copy has not registered anywhere; it joins in its own
// OnEnable.
Toggle::Toggle(const Toggle& other)
    : ComponentOf(other), mIsOn(other.mIsOn), mGroup(other.mGroup), mGraphic(other.mGraphic),
      mOnValueChanged(other.mOnValueChanged) {}

void Toggle::OnEnable() {
    JoinGroup();
    UpdateGraphic();
}

void Toggle::OnDisable() {
    LeaveGroup();
}

void Toggle::SetIsOn(bool on) {
    if (on == mIsOn) {
        return;
    }
    // Stored before the group and listeners are called, so they see the new state and a repeated
    // call with it returns early.
    mIsOn = on;
    UpdateGraphic();
    if (on) {
        if (ToggleGroup* group = Group()) {
            group->NotifyToggleOn(*this);
        }
    }
    mOnValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    mIsOn = on;
    UpdateGraphic();
}

ToggleGroup* Toggle::Group() const {
    return mGroup.Get(Object());
}

void Toggle::SetGroup(ToggleGroup* group) {
    LeaveGroup();
    mGroup.Set(group);
    if (IsActiveAndEnabled()) {
        JoinGroup();
    }
}

void Toggle::SetGroupPath(std::string path) {
    LeaveGroup();
    mGroup.SetPath(std::move(path));
    if (IsActiveAndEnabled()) {
        JoinGroup();
    }
}

Graphic* Toggle::GetGraphic() const {
    return mGraphic.Get(Object());
}

void Toggle::SetGraphic(Graphic* graphic) {
    mGraphic.Set(graphic);
    UpdateGraphic();
}

void Toggle::SetGraphicPath(std::string path) {
    mGraphic.SetPath(std::move(path));
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
    if (!IsInteractable()) {
        return;
    }
    ToggleGroup* group = Group();
    if (mIsOn && group != nullptr && !group->AllowSwitchOff()) {
        return;
    }
    SetIsOn(!mIsOn);
}

void Toggle::JoinGroup() {
    if (ToggleGroup* group = Group()) {
        group->RegisterToggle(*this);
        mJoined = group;
    }
}

void Toggle::LeaveGroup() {
    // Uses mJoined rather than Group(), since the reference may by now resolve to a different
    // group from the one registered with.
    if (ToggleGroup* joined = mJoined.Get()) {
        joined->UnregisterToggle(*this);
    }
    mJoined.Reset();
}

void Toggle::UpdateGraphic() {
    if (Graphic* graphic = GetGraphic()) {
        graphic->SetEnabled(mIsOn);
    }
}

} // namespace engine
