#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

/// The dollar gift panel ("guide_give"): the one-time welcome gift after the first redemption visit and
/// the gifts at the configured drop milestones. The claim button "btn_guide_give" stays locked for the
/// first kUnlockSeconds after the panel shows, so a tap meant for the table cannot claim it unseen. The
/// panel is shown and hidden by switching its object on and off.
class FreeGift : public engine::ComponentOf<FreeGift> {
public:
    /// Seconds the claim button stays locked after the panel shows.
    static constexpr float kUnlockSeconds = 0.7f;
    /// Degrees the light behind the gift turns each frame (about the axis facing the viewer).
    static constexpr float kRotationPerFrame = -0.9f;
    /// Stored 1 once the welcome gift was claimed.
    static constexpr const char* kFirstGiveKey = "firstGive";

    /// Takes "rotationBg" and "txt_guide_paypal" and binds "btn_guide_give".
    void Awake() override;
    /// Turns the light behind the gift.
    void Update() override;

    /// Shows (isShow) or hides the panel offering `giveDollar` cents; ifGiveDollar marks the welcome gift,
    /// which pays ConfigData::startGiveDollar and stores "firstGive" when claimed.
    void Show(bool isShow, int giveDollar, bool ifGiveDollar);

    /// "rotationBg": the light turning behind the gift.
    engine::Handle<engine::SceneObject> rotationBg;
    /// True when the gift shown is the one-time welcome gift.
    bool ifGive = true;
    /// The gift offered, in cents.
    int giveDollars = 0;
    /// True while the claim button is still locked.
    bool openPanel = false;

private:
    /// Takes the children once; Show may come before the panel's first activation.
    void Bind();
    /// The claim button: pays the gift as DOLLAR and hides the panel (ignored while locked).
    void OnGiveClick();
    engine::Routine UnlockClaim();

    engine::Handle<engine::Text> mAmountText;
    engine::RoutineHandle mUnlock;
    bool mBound = false;
};
