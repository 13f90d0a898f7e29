#pragma once

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/IViewLife.h"
#include "framework/ui/UCompsBase.h"
#include "framework/ui/UEvent.h"
#include "framework/ui/ULifeState.h"
#include "framework/ui/UViewOrder.h"

#include <memory>
#include <string>
#include <string_view>

namespace Corvane {

/// A view of the view manager (UIMgr): a template of an interface module, copied onto the canvas of its
/// layer when first opened. Subclasses name their module and template and provide OnAnimOutEnd; the
/// object handles read as null while the view is not instantiated or once its object is gone.
class UViewBase : public IViewLife {
public:
    UViewBase() = default;
    UViewBase(const UViewBase&) = delete;
    UViewBase& operator=(const UViewBase&) = delete;
    ~UViewBase() override = default;

    /// The asset module that holds the template.
    virtual std::string moduleName() const = 0;
    /// The template's name in that module.
    virtual std::string templateName() const = 0;
    /// The canvas layer the view is shown on.
    virtual UViewOrder uiLayer() const { return UViewOrder::Middle; }

    bool OnOpenRequest() override { return true; }
    void OnInit() override {}
    void OnAnimInBegin() override {}
    void OnAnimInEnd() override {}
    void OnShow() override {}
    void OnAnimOutBegin() override {}
    void OnHide() override {}
    /// Removes the view's event registrations.
    void OnClose() override { uiEvent.Remove(); }
    /// A picture of the view's module by name; none by default.
    virtual std::shared_ptr<const engine::RgbaImage> GetSprite(std::string_view /*pName*/) const {
        return nullptr;
    }

    /// The view's object's transform, or nullptr while it has none.
    engine::Transform* transform() const {
        engine::SceneObject* go = viewObject.Get();
        return go != nullptr ? &go->GetTransform() : nullptr;
    }

    engine::Handle<engine::SceneObject> viewObject;
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<UCompsBase> uiComps;
    ULifeState uiLifeState = ULifeState::None;
    UEvent uiEvent;
};

} // namespace Corvane
