#pragma once

namespace Corvane {

/// The hooks a view's managers call through its life, in the order they are declared.
class IViewLife {
public:
    virtual ~IViewLife() = default;
    /// Whether the view may open now; false stops the open.
    virtual bool OnOpenRequest() = 0;
    /// Once, after the view's object has been created.
    virtual void OnInit() = 0;
    virtual void OnAnimInBegin() = 0;
    virtual void OnAnimInEnd() = 0;
    virtual void OnShow() = 0;
    virtual void OnAnimOutBegin() = 0;
    virtual void OnAnimOutEnd() = 0;
    virtual void OnHide() = 0;
    /// Before the view's object is destroyed.
    virtual void OnClose() = 0;
};

} // namespace Corvane
