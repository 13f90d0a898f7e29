#pragma once

#include "engine/ui/Text.h"

namespace Corvane {

/// The framework's named text: the engine's Text as it is, so that views and scenes can ask for it by name.
class UText : public engine::ComponentOf<UText, engine::Text> {};

} // namespace Corvane
