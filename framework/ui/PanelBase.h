#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "framework/ui/IPanelAnim.h"
#include "framework/ui/PanelData.h"

#include <functional>

namespace Corvane {

/// A panel that already sits in the scene, opened and hidden by PanelMgr. Its child "MainUI" may carry a
/// popup animation (IPanelAnim) that plays as it opens and hides. Subclasses extend the hooks and call
/// the base first.
class PanelBase : public engine::ComponentOf<PanelBase> {
public:
    /// State Created.
    void Awake() override;
    /// State Started, then OnInit.
    void Start() override;

    virtual bool OnOpenRequest() { return true; }
    /// Once: takes the animation of "MainUI", marks the panel initialised and runs initCallback.
    virtual void OnInit();
    /// Switches on, state EaseIn and plays the in-animation (OnAnimInEnd at once without one).
    virtual void OnAnimInBegin();
    /// State Show.
    virtual void OnAnimInEnd();
    virtual void OnShow() {}
    /// State EaseOut and plays the out-animation (OnAnimOutEnd at once without one).
    virtual void OnAnimOutBegin();
    /// Switches off, state Hide, OnHide.
    virtual void OnAnimOutEnd();
    virtual void OnShow(int /*pId*/) {}
    virtual void OnHide() {}
    virtual void OnClose() {}

    PanelData data;
    /// Null when "MainUI" has no animation.
    IPanelAnim* mTipsAnim = nullptr;
    engine::Handle<engine::Component> mTipsAnimComponent;
    std::function<void(PanelBase*)> initCallback;

private:
    /// The animation, or nullptr once its component is gone.
    IPanelAnim* Anim() const;
};

} // namespace Corvane
