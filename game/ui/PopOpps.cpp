#include "game/ui/PopOpps.h"

#include "engine/core/SceneObject.h"
#include "game/ui/UiBinding.h"

void PopOpps::Awake() {
    EffTipsAnim::Awake();
    engine::Handle<PopOpps> self(this);
    UiBinding::OnChildClick(Object(), "btn_close", [self] {
        if (PopOpps* popup = self.Get()) {
            popup->PlayOutAnim();
        }
    });
}
