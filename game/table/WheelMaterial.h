#pragma once

#include <memory>
#include <vector>

namespace engine {
struct Material;
}

/// The wheel boxes' three colour materials and the draw of a box's next colour. A lazily created
/// process-wide instance; main thread only. The materials are loaded from the current engine on the first
/// SetSkin; the draw needs neither an engine nor a renderer.
class WheelMaterial {
public:
    /// Resource names of the colour materials, by colour (0 yellow, 1 green, 2 blue).
    static constexpr const char* kMaterialNames[] = {"material/turntable_yellow", "material/turntable_green",
                                                     "material/turntable_blue"};
    /// Dollar balance (cents) above which a box that would turn green turns yellow or blue instead.
    static constexpr int kGreenDollarCeiling = 17500;

    /// The process-wide instance, created on first use.
    static WheelMaterial& Instance();

    /// The material of colour `index` (0..2), loading the three on first use; nullptr (logged) for a colour
    /// outside 0..2 or a material that cannot be loaded.
    std::shared_ptr<const engine::Material> SetSkin(int index);
    /// Draws a box's new colour from engine::Random::Global(): green with the wheel table's green rate for
    /// the dropped-ball count and dollar balance, but yellow or blue with equal chance instead above
    /// kGreenDollarCeiling; yellow otherwise.
    int RandomMaterial();

    /// The colour materials by colour index; empty until the first SetSkin.
    std::vector<std::shared_ptr<const engine::Material>> material;

private:
    WheelMaterial() = default;
};
