#pragma once

#include "engine/math/Vector2.h"
#include "framework/ui/UViewBase.h"

/// The gallery's view on the top layer, over the bottom-layer view; its "close" button closes it.
class GalleryPopView : public Corvane::UViewBase {
public:
    /// Where the view centres, as an offset from the screen's centre in reference pixels.
    static inline engine::Vector2 sCenter;

    std::string moduleName() const override { return "gallery"; }
    std::string templateName() const override { return "GalleryPop"; }
    Corvane::UViewOrder uiLayer() const override { return Corvane::UViewOrder::Top; }
    /// Moves the view to sCenter and wires its close button.
    void OnInit() override;
    void OnAnimOutEnd() override {}
};
