/*
 * Adds btn_close as one more way to run the popup's PlayOutAnim.
 */
#include "game/ui/PopOpps.h"

#include "engine/core/SceneObject.h"
#include "game/ui/UiBinding.h"

void PopOpps::Awake() {
    EffTipsAnim::Awake();
    UiBinding::OnChildClick(Object(), "btn_close",
                            UiBinding::Call<EffTipsAnim>(*this, &EffTipsAnim::PlayOutAnim));
}
