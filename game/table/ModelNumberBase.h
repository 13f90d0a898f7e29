#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MeshRenderer;
class SceneObject;
} // namespace engine

/// One three-dimensional digit display: its child objects are the digit places, child 0 the units, child 1
/// the tens and so on, so the number of children is the display's width. Numbers are shown without
/// leading zeros; a number wider than the display is refused and the old digits stay.
class ModelNumberBase : public engine::ComponentOf<ModelNumberBase> {
public:
    /// Takes the places (the children, in order) and hides them.
    void Start() override;

    /// Shows `count` (0 or more) on the places, units first; places above its length stay hidden. A number
    /// with more digits than places logs "电子数字显示面板长度超长" and leaves the display unchanged.
    void SetCurrentNumber(int count);
    /// `text` with its characters in reverse order.
    static std::string Reverse(std::string_view text);
    /// The integer that `text` spells in decimal, or 0 for empty or unparsable text.
    static int ToInt(std::string_view text);

    /// The digit places, units first.
    std::vector<engine::Handle<engine::SceneObject>> allChildObject;
    /// The places' renderers, in the same order (null where a place has none).
    std::vector<engine::Handle<engine::MeshRenderer>> allChildMaterial;

private:
    /// Takes the places if that has not been done yet: a counter may be set before the first frame.
    void CollectPlaces();

    bool mCollected = false;
};
