/*
 * Makes the display components and the slot reel parts known to the type registry by name. Three
 * of them take a time or a speed from scene data, with the component's own value as the default.
 * The others are registered without a reader.
 */
#include "game/table/DisplayTypes.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "game/slots/CellBase.h"
#include "game/slots/SymbolBase.h"
#include "game/table/LightUp.h"
#include "game/table/ModelNumberBase.h"
#include "game/table/NumTwinkle.h"
#include "game/table/ParticleBase.h"
#include "game/table/RotateAnim.h"

using engine::ComponentFields;

void RegisterDisplayTypes(engine::TypeRegistry& registry) {
    registry.Register<NumTwinkle>("NumTwinkle", [](NumTwinkle& c, const ComponentFields& f) {
        const float seconds = f.Float("twinkleTime", c.twinkleTime);
        // Zero is refused along with negatives, since each step of the chase has to take some
        // time. The early return leaves the default in place.
        if (seconds <= 0.0f) {
            f.Fail("field \"twinkleTime\": the chase needs a step of more than 0 seconds");
            return;
        }
        c.twinkleTime = seconds;
    });
    // The speed is taken as given, so a negative value passes.
    registry.Register<TLEngine::RotateAnim>(
        "RotateAnim",
        [](TLEngine::RotateAnim& c, const ComponentFields& f) { c.speed = f.Float("speed", c.speed); });
    registry.Register<LightUp>("LightUp", [](LightUp& c, const ComponentFields& f) {
        const float seconds = f.Float("delayTime", c.delayTime);
        // Unlike the chase step above, 0 seconds is accepted here.
        if (seconds < 0.0f) {
            f.Fail("field \"delayTime\": a light cannot stay on for less than 0 seconds");
            return;
        }
        c.delayTime = seconds;
    });
    registry.Register<ModelNumberBase>("ModelNumberBase");
    registry.Register<ParticleBase>("ParticleBase");
    registry.Register<CellBase>("CellBase");
    registry.Register<SymbolBase>("SymbolBase");
}
