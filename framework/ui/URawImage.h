#pragma once

#include "engine/ui/RawImage.h"

namespace Corvane {

/// The framework's named raw image: the engine's RawImage as it is, so that views and scenes can ask for it
/// by name.
class URawImage : public engine::ComponentOf<URawImage, engine::RawImage> {};

} // namespace Corvane
