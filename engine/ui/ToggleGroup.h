#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Toggle;

/// Makes its toggles exclusive: turning one on turns the others off. Toggles join while they are active
/// and enabled and name the group themselves (Toggle::SetGroup).
class ToggleGroup : public ComponentOf<ToggleGroup> {
public:
    ToggleGroup() = default;
    /// A copy starts with no members; its toggles join it as they wake.
    ToggleGroup(const ToggleGroup& other) : ComponentOf(other), mAllowSwitchOff(other.mAllowSwitchOff) {}

    /// Whether the toggle that is on may be turned off by a tap, leaving none on.
    bool AllowSwitchOff() const { return mAllowSwitchOff; }
    void SetAllowSwitchOff(bool value) { mAllowSwitchOff = value; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// Turns every other member off (their value-change events follow).
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    /// The live members, in the order they joined.
    std::vector<Toggle*> Toggles() const;

private:
    bool mAllowSwitchOff = false;
    std::vector<Handle<Toggle>> mToggles;
};

} // namespace engine
