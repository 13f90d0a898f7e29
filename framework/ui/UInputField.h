#pragma once

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Corvane {

/// The framework's named input field: the engine's InputField as it is, so that views and scenes can ask for
/// it by name.
class UInputField : public engine::ComponentOf<UInputField, engine::InputField> {};

} // namespace Corvane
