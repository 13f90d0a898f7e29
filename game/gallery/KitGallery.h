#pragma once

#include "engine/core/Component.h"
#include "game/gallery/KitGallerySection.h"

#include <vector>

/// The kit gallery scene's root (on a canvas): lays out one cell per section, two to a row, in the order
/// of Sections(), and lets each section build its own content. Adding a section is adding its entry to
/// Sections().
class KitGallery : public engine::ComponentOf<KitGallery> {
public:
    /// Size of one section's cell, title included, in reference pixels.
    static constexpr float kCellWidth = 340.0f;
    static constexpr float kCellHeight = 360.0f;

    /// The gallery's sections, in showing order.
    static const std::vector<KitGallerySection>& Sections();

    /// Builds the title and the cells.
    void Start() override;
};
