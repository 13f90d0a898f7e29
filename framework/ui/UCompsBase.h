#pragma once

#include "engine/core/Component.h"

namespace Corvane {

/// The component bundle on a view template's root: a view finds its widgets through it. Views derive
/// their own bundles from it to name the widgets they use.
class UCompsBase : public engine::ComponentOf<UCompsBase> {};

} // namespace Corvane
