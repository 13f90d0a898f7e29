#pragma once

#include "engine/core/Component.h"

/// The first-run redemption guide ("guide_redeem"), shown instead of the drop hint on a first start: its
/// button "btn_guid_redeem" hides it, opens the redemption popup, stores "firstRedeemClick" and shows the
/// drop hint.
class GuideRedeem : public engine::ComponentOf<GuideRedeem> {
public:
    /// Stored 1 once the guide's button was tapped.
    static constexpr const char* kFirstKey = "firstRedeemClick";

    /// Binds "btn_guid_redeem".
    void Awake() override;

private:
    /// The guide's button (see the class note).
    void OnRedeemClick();
};
