#include "game/GameTypes.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/state/Loading.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
    registry.Register<Loading>(
        "Loading", [](Loading& l, const engine::ComponentFields& f) { f.Ref("progressBar", l.progressBar); });
}
