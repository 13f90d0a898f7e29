#pragma once

#include "engine/ui/Image.h"

namespace Corvane {

/// The framework's named image: the engine's Image as it is, so that views and scenes can ask for it by name.
class UImage : public engine::ComponentOf<UImage, engine::Image> {};

} // namespace Corvane
