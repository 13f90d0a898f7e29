#include "game/table/HubTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/table/Velmoor.h"
#include "game/ui/ActivityManager.h"
#include "game/ui/NoticeManager.h"

void RegisterHubTypes(engine::TypeRegistry& registry) {
    // The controller finds everything it needs by name at start-up; a scene sets none of its fields.
    registry.Register<Velmoor>("Velmoor");
    registry.Register<NoticeManager>("NoticeManager");
    registry.Register<ActivityManager>("ActivityManager");
}
