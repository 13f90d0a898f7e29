#pragma once

#include "engine/ui/Slider.h"

namespace Corvane {

/// The framework's named slider: the engine's Slider as it is, so that views and scenes can ask for it by
/// name.
class USlider : public engine::ComponentOf<USlider, engine::Slider> {};

} // namespace Corvane
