/*
 * Connects the reward screens' class names to their component types and supplies the readers for
 * those that take scene fields. The readers are layered: the advert reader first runs the plain
 * popup reader, then adds the fields of ADPop, while PopOffline uses the plain one alone. Types
 * registered without a reader take no fields here.
 */
#include "game/ui/RewardTypes.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/FreeGift.h"
#include "game/ui/GuideJackpot.h"
#include "game/ui/GuidePartyTime.h"
#include "game/ui/GuideRedeem.h"
#include "game/ui/PopAgainPartyTime.h"
#include "game/ui/PopBoost.h"
#include "game/ui/PopLight.h"
#include "game/ui/PopOffline.h"
#include "game/ui/PopSlotAgain.h"
#include "game/ui/PopSmallBall.h"
#include "game/ui/ZodiacCollect.h"
#include "game/ui/ZodiacCollectSingleBase.h"
#include "game/ui/ZodiacPoint.h"
#include "game/ui/ZodiacTipSpine.h"

using engine::ComponentFields;

namespace {

void ReadPopup(EffTipsAnim& c, const ComponentFields& f) {
    // The component's present value is passed as the fallback, here and for the other numbers
    // below, so the defaults stay in the component classes.
    c.dealyShowNoThanks = f.Float("dealyShowNoThanks", c.dealyShowNoThanks);
}

/// The advert button's two faces are the scene's choice; the delay is the popup's own (PopAgainPartyTime
/// sets its shorter one when it pays).
void ReadAdvertPopup(ADPop& c, const ComponentFields& f) {
    ReadPopup(c, f);
    f.Ref("showGo", c.showGo);
    f.Ref("loadingGo", c.loadingGo);
    c.delayTime = f.Float("delayTime", c.delayTime);
}

// T must derive from ADPop, because the lambda receives the concrete type and hands it on as an
// ADPop reference. A popup without the advert fields has to be registered directly, as PopOffline
// is.
template <class T> void RegisterAdvertPopup(engine::TypeRegistry& registry, const char* name) {
    registry.Register<T>(name, [](T& c, const ComponentFields& f) { ReadAdvertPopup(c, f); });
}

} // namespace

void RegisterRewardTypes(engine::TypeRegistry& registry) {
    RegisterAdvertPopup<PopBoost>(registry, "PopBoost");
    RegisterAdvertPopup<PopLight>(registry, "PopLight");
    RegisterAdvertPopup<PopSlotAgain>(registry, "PopSlotAgain");
    RegisterAdvertPopup<PopAgainPartyTime>(registry, "PopAgainPartyTime");
    RegisterAdvertPopup<PopSmallBall>(registry, "PopSmallBall");
    registry.Register<PopOffline>("PopOffline",
                                  [](PopOffline& c, const ComponentFields& f) { ReadPopup(c, f); });
    registry.Register<FreeGift>("FreeGift");
    registry.Register<GuideJackpot>("GuideJackpot");
    registry.Register<GuidePartyTime>("GuidePartyTime");
    registry.Register<GuideRedeem>("GuideRedeem");
    registry.Register<ZodiacCollect>("ZodiacCollect");
    registry.Register<ZodiacCollectSingleBase>("ZodiacCollectSingleBase");
    // ZodiacPoint is no popup, so its three numbers are read in place rather than through the
    // shared readers.
    registry.Register<ZodiacPoint>("ZodiacPoint", [](ZodiacPoint& c, const ComponentFields& f) {
        c.initScaleXY = f.Float("initScaleXY", c.initScaleXY);
        c.ScaleXY = f.Float("ScaleXY", c.ScaleXY);
        c.time = f.Float("time", c.time);
    });
    registry.Register<ZodiacTipSpine>("ZodiacTipSpine");
}
