#pragma once

#include "engine/base/Handle.h"

#include <functional>
#include <vector>

namespace engine {
class RectTransform;
} // namespace engine

namespace Corvane::Kit {

/// The settle-and-bounce of a stopped SlotMachine reel.
class SlotAnimHelper {
public:
    /// Lifts item pIndex and its two neighbours (wrapping round the column) by 48, drops them back over
    /// 0.1 s and punches them by (0, 8) over 0.2 s, then calls pCallback (when given). pMinY is unused.
    static void Shake(const std::vector<engine::Handle<engine::RectTransform>>& pAllItem, int pIndex,
                      float pMinY, std::function<void()> pCallback);
};

} // namespace Corvane::Kit
