#include "game/table/HubTypes.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/TypeRegistry.h"
#include "game/table/Velmoor.h"
#include "game/ui/ActivityManager.h"
#include "game/ui/DownPicture.h"
#include "game/ui/LuckyDrawsSpine.h"
#include "game/ui/NoticeManager.h"
#include "game/ui/NoticeText.h"
#include "game/ui/PlatformSwitchSpine.h"

void RegisterHubTypes(engine::TypeRegistry& registry) {
    // The controller finds everything it needs by name at start-up; a scene sets none of its fields.
    registry.Register<Velmoor>("Velmoor");
    registry.Register<NoticeManager>("NoticeManager");
    // The notice item template: its text is the one thing it names.
    registry.Register<NoticeText>(
        "NoticeText", [](NoticeText& t, const engine::ComponentFields& f) { f.Ref("tipsText", t.tipsText); });
    registry.Register<DownPicture>("DownPicture");
    registry.Register<ActivityManager>("ActivityManager");
    registry.Register<LuckyDrawsSpine>("LuckyDrawsSpine");
    registry.Register<PlatformSwitchSpine>("PlatformSwitchSpine",
                                           [](PlatformSwitchSpine& c, const engine::ComponentFields& f) {
                                               f.Ref("skeleton_hand_switch", c.skeleton_hand_switch);
                                           });
}
