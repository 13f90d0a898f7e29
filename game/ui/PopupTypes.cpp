/*
 * Connects the names a scene file uses with the component classes behind them. RegisterPopupTypes
 * runs down one list; where a type takes a setting from the scene, its entry also passes a small
 * reader, which hands the component and its fields to ReadPopup.
 */
#include "game/ui/PopupTypes.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/ButtonBase.h"
#include "game/ui/EffTipsAnim.h"
#include "game/ui/MakeFullEffTipsAnim.h"
#include "game/ui/PopManager.h"
#include "game/ui/PopOpps.h"
#include "game/ui/PopScore.h"
#include "game/ui/PopSetting.h"
#include "game/ui/Redeem.h"

using engine::ComponentFields;

namespace {

/// The popup base's one setting a scene may change.
void ReadPopup(EffTipsAnim& popup, const ComponentFields& f) {
    const float delay = f.Float("dealyShowNoThanks", popup.dealyShowNoThanks);
    if (delay < 0.0f) {
        // A rejected value such as -0.5 is reported and never reaches the popup, which keeps the
        // delay it had; 0 is accepted.
        f.Fail("\"dealyShowNoThanks\" must not be negative");
        return;
    }
    popup.dealyShowNoThanks = delay;
}

} // namespace

void RegisterPopupTypes(engine::TypeRegistry& registry) {
    registry.Register<PopManager>("PopManager");
    registry.Register<EffTipsAnim>("EffTipsAnim",
                                   [](EffTipsAnim& c, const ComponentFields& f) { ReadPopup(c, f); });
    registry.Register<MakeFullEffTipsAnim>("MakeFullEffTipsAnim");
    registry.Register<ButtonBase>("ButtonBase");
    registry.Register<PopOpps>("PopOpps", [](PopOpps& c, const ComponentFields& f) { ReadPopup(c, f); });
    registry.Register<Redeem>("Redeem", [](Redeem& c, const ComponentFields& f) { ReadPopup(c, f); });
    registry.Register<PopScore>("PopScore", [](PopScore& c, const ComponentFields& f) { ReadPopup(c, f); });
    // Registered without a reader, so this entry takes no delay from the scene.
    registry.Register<PopSetting>("PopSetting");
}
