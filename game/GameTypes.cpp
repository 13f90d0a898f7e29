/*
 * Registers the game's component types with the engine's registry, so that a scene can name them
 * and set some of their fields. RegisterGameTypes passes the hub, ball, mode, display, popup and
 * reward groups to their own functions and registers the remaining types itself. A type given a
 * callback reads its scene fields there; the others are registered by name alone. The waveform has
 * a separate reader because its list is checked before it is stored.
 */
#include "game/GameTypes.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/gallery/KitGallery.h"
#include "game/state/Loading.h"
#include "game/table/BallTypes.h"
#include "game/table/DisplayTypes.h"
#include "game/table/HubTypes.h"
#include "game/table/ModeTypes.h"
#include "game/ui/AdLoadingRotation.h"
#include "game/ui/FpsViewer.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/RewardTypes.h"
#include "game/ui/RippleEffect.h"
#include "game/ui/UAddCoinAnim.h"
#include "game/ui/UDiamondFlyAnim.h"
#include "game/ui/UGraphic.h"
#include "game/ui/UIMaskLayer.h"

#include <string>
#include <vector>

using engine::ComponentFields;

namespace {

/// A waveform written as a flat list t0, v0, t1, v1, ... with t ascending.
void ReadWaveform(RippleEffect& c, const ComponentFields& f) {
    // A scene without the field keeps the waveform the component already has.
    if (!f.Has("waveform")) {
        return;
    }
    const std::vector<float> flat = f.FloatList("waveform");
    // The loop below reads flat[i + 1] and relies on this check to stay inside the list.
    if (flat.size() % 2 != 0) {
        f.Fail("waveform needs pairs of time and value");
        return;
    }
    std::vector<engine::Vector2> keys;
    for (size_t i = 0; i < flat.size(); i += 2) {
        // Equal neighbouring times pass: 0, 0, 0.5, 1, 0.5, 0 gives three keys, two of them at
        // 0.5. A time of 0.2 after 0.5 fails.
        if (!keys.empty() && flat[i] < keys.back().x) {
            f.Fail("waveform times must ascend");
            return;
        }
        keys.emplace_back(flat[i], flat[i + 1]);
    }
    // Assigned after the whole list has passed, so a rejected one leaves the old waveform in
    // place.
    c.waveform = std::move(keys);
}

} // namespace

void RegisterGameTypes(engine::TypeRegistry& registry) {
    RegisterHubTypes(registry);
    RegisterBallTypes(registry);
    RegisterModeTypes(registry);
    RegisterDisplayTypes(registry);
    RegisterPopupTypes(registry);
    RegisterRewardTypes(registry);
    // The kit gallery builds its sections in code; its root is the only component a scene names.
    registry.Register<KitGallery>("KitGallery");
    registry.Register<Loading>(
        "Loading", [](Loading& l, const ComponentFields& f) { f.Ref("progressBar", l.progressBar); });
    registry.Register<UAddCoinAnim>("UAddCoinAnim");
    registry.Register<UDiamondFlyAnim>("UDiamondFlyAnim", [](UDiamondFlyAnim& c, const ComponentFields& f) {
        // The current value doubles as the fallback, so a field the scene leaves out keeps the
        // component's default.
        c.iRadius = f.Float("iRadius", c.iRadius);
    });
    registry.Register<AdLoadingRotation>(
        "AdLoadingRotation",
        [](AdLoadingRotation& c, const ComponentFields& f) { c.speed = f.Float("speed", c.speed); });
    registry.Register<UIMaskLayer>("UIMaskLayer");
    registry.Register<UGraphic>("UGraphic");
    registry.Register<FpsViewer>("FpsViewer");
    registry.Register<RippleEffect>("RippleEffect", [](RippleEffect& c, const ComponentFields& f) {
        ReadWaveform(c, f);
        c.refractionStrength = f.Float("refractionStrength", c.refractionStrength);
        c.reflectionColor = f.Col("reflectionColor", c.reflectionColor);
        c.reflectionStrength = f.Float("reflectionStrength", c.reflectionStrength);
        c.waveSpeed = f.Float("waveSpeed", c.waveSpeed);
        c.dropInterval = f.Float("dropInterval", c.dropInterval);
        c.shader = f.String("shader", c.shader);
    });
}
