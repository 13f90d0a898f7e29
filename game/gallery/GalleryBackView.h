#pragma once

#include "engine/math/Vector2.h"
#include "framework/ui/UViewBase.h"

/// The gallery's view on the bottom layer: a panel the top-layer view opens over.
class GalleryBackView : public Corvane::UViewBase {
public:
    /// Where the view centres, as an offset from the screen's centre in reference pixels.
    static inline engine::Vector2 sCenter;

    std::string moduleName() const override { return "gallery"; }
    std::string templateName() const override { return "GalleryBack"; }
    Corvane::UViewOrder uiLayer() const override { return Corvane::UViewOrder::Bottom; }
    /// Moves the view to sCenter.
    void OnInit() override;
    void OnAnimOutEnd() override {}
};
