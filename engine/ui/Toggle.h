#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class UiFieldReader;

class Graphic;
class ToggleGroup;

/// An on/off control: a tap flips it (in a group that forbids switching off, a tap on the toggle that is
/// on does nothing). Its graphic (the check mark) is enabled exactly while it is on.
class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other);

    void OnEnable() override;
    void OnDisable() override;

    bool IsOn() const { return mIsOn; }
    /// Changes the state; raises OnValueChanged when it changed, and in a group turning on turns the
    /// others off.
    void SetIsOn(bool on);
    /// Changes the state without raising anything or touching the group.
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool>& OnValueChanged() { return mOnValueChanged; }

    /// The group, or nullptr.
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);
    /// Names the group's object by a path relative to this toggle's object ("../Tabs").
    void SetGroupPath(std::string path);
    Graphic* GetGraphic() const;
    void SetGraphic(Graphic* graphic);
    void SetGraphicPath(std::string path);

    void OnPointerClick(const PointerEventData& data) override;

private:
    friend class UiFieldReader; // scene-file fields, set before the component has an object
    void JoinGroup();
    void LeaveGroup();
    void UpdateGraphic();

    bool mIsOn = false;
    ObjectRef<ToggleGroup> mGroup;
    ObjectRef<Graphic> mGraphic;
    Handle<ToggleGroup> mJoined;
    UiEvent<bool> mOnValueChanged;
};

} // namespace engine
