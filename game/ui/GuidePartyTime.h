#pragma once

#include "engine/core/Component.h"

/// The party-time guide ("guide_partyTime"): explains party time on its first trigger, or as help from
/// the settings popup. Closing the first-trigger guide ("btn_guide_partyTimeClose") stores
/// "firstTiggerPartyTime" and starts the party time it held back; closing the help starts nothing. Shown
/// and hidden by switching its object on and off.
class GuidePartyTime : public engine::ComponentOf<GuidePartyTime> {
public:
    /// Stored 1 once the guide was closed on a first party-time trigger.
    static constexpr const char* kFirstKey = "firstTiggerPartyTime";

    /// Binds "btn_guide_partyTimeClose".
    void Awake() override;

    /// Shows or hides the guide; initiative marks the help opened from the settings popup.
    void Show(bool isShow, bool initiative);

    /// True when opened as help from the settings popup.
    bool ifInitiative = false;

private:
    void Bind();
    /// The close button (see the class note).
    void OnCloseClick();

    bool mBound = false;
};
