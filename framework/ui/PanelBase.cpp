/*
 * Moves a panel through its states. Start leads to OnInit, which looks for an animation and then
 * releases a waiting initCallback. Each Begin hook plays the animation, whose completion calls the
 * matching End hook; without one, Begin calls End directly, so the panel still reaches Show or
 * Hide.
 */
#include "framework/ui/PanelBase.h"

#include "engine/core/SceneObject.h"

namespace Corvane {

void PanelBase::Awake() {
    data.state = PanelState::Created;
}

void PanelBase::Start() {
    data.state = PanelState::Started;
    OnInit();
}

// mTipsAnim is a raw pointer and would dangle once its component is destroyed, so the handle is
// asked first.
IPanelAnim* PanelBase::Anim() const {
    return mTipsAnimComponent.Get() != nullptr ? mTipsAnim : nullptr;
}

void PanelBase::OnInit() {
    if (data.hasInit) {
        return;
    }
    if (engine::SceneObject* main = Object().FindChild("MainUI")) {
        for (const auto& component : main->Components()) {
            if (auto* anim = dynamic_cast<IPanelAnim*>(component.get())) {
                mTipsAnim = anim;
                mTipsAnimComponent = component.get();
                // The hooks are virtual, so a subclass's overrides run when the animation
                // completes.
                anim->Init([this] { OnAnimInEnd(); }, [this] { OnAnimOutEnd(); });
                break;
            }
        }
    }
    data.hasInit = true;
    // Moved out and cleared before the call, so it runs once and the callback may set a new one.
    if (initCallback) {
        auto callback = std::move(initCallback);
        initCallback = nullptr;
        callback(this);
    }
}

void PanelBase::OnAnimInBegin() {
    Object().SetActive(true);
    data.state = PanelState::EaseIn;
    if (IPanelAnim* anim = Anim()) {
        anim->PlayInAnim();
    } else {
        OnAnimInEnd();
    }
}

void PanelBase::OnAnimInEnd() {
    data.state = PanelState::Show;
}

void PanelBase::OnAnimOutBegin() {
    if (IPanelAnim* anim = Anim()) {
        data.state = PanelState::EaseOut;
        anim->PlayOutAnim();
    } else {
        OnAnimOutEnd();
    }
}

void PanelBase::OnAnimOutEnd() {
    Object().SetActive(false);
    data.state = PanelState::Hide;
    OnHide();
}

} // namespace Corvane
