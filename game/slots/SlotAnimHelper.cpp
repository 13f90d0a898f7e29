/*
 * Plays one tween sequence for the stopped item and its neighbours: a jump up, a joint fall back
 * to rest and a punch, 0.3 s in all. The callback runs when the sequence completes, or at once
 * when there is nothing to move, so a caller that waits for it, as SlotMachine does, is answered
 * in both cases.
 */
#include "game/slots/SlotAnimHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>

namespace Corvane::Kit {
namespace {

constexpr float kLift = 48.0f;
constexpr float kDropSeconds = 0.1f;
constexpr float kPunch = 8.0f;
constexpr float kPunchSeconds = 0.2f;
constexpr int kPunchVibrato = 14;

} // namespace

void SlotAnimHelper::Shake(const std::vector<engine::Handle<engine::RectTransform>>& pAllItem, int pIndex,
                           float /*pMinY*/, std::function<void()> pCallback) {
    const int count = static_cast<int>(pAllItem.size());
    // The item and its neighbours; a column of one or two items names an item twice, and it moves once.
    std::vector<engine::RectTransform*> moved;
    // An index outside the list leaves nothing to move and leads straight to the callback below.
    if (pIndex >= 0 && pIndex < count) {
        // With five items, index 0 gives 0, 1 and 4; adding count before subtracting 1 keeps the
        // last index from going negative.
        for (const int index :
             std::array<int, 3>{pIndex, (pIndex + 1) % count, (pIndex + count - 1) % count}) {
            engine::RectTransform* rect = pAllItem[static_cast<size_t>(index)].Get();
            if (rect != nullptr && std::find(moved.begin(), moved.end(), rect) == moved.end()) {
                moved.push_back(rect);
            }
        }
    }
    if (moved.empty()) {
        if (pCallback) {
            pCallback();
        }
        return;
    }
    engine::Sequence sequence = engine::Sequence::Create();
    for (engine::RectTransform* rect : moved) {
        // Read before the lift, since this is where the drop has to end.
        const engine::Vector2 rest = rect->AnchoredPosition();
        rect->SetAnchoredPosition(rest + engine::Vector2(0.0f, kLift));
        // The tweens are bound to the items' objects, so the captured pointers die with them.
        engine::Tween drop = engine::Tweens::To([rect] { return rect->AnchoredPosition(); },
                                                [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); },
                                                rest, kDropSeconds);
        drop.SetEase(engine::Ease::Linear).SetTarget(rect->Object());
        // Inserted at 0 for each item, so they fall together.
        sequence.Insert(0.0f, drop);
    }
    for (engine::RectTransform* rect : moved) {
        engine::Tween punch = engine::Tweens::Punch(
            [rect] {
                const engine::Vector2 p = rect->AnchoredPosition();
                return engine::Vector3(p.x, p.y, 0.0f);
            },
            [rect](engine::Vector3 p) {
                rect->SetAnchoredPosition({p.x, p.y});
            },
            engine::Vector3(0.0f, kPunch, 0.0f), kPunchSeconds, kPunchVibrato, 1.0f);
        punch.SetTarget(rect->Object());
        // Starts as the drop ends; overlapping tweens would both write the same anchored position.
        sequence.Insert(kDropSeconds, punch);
    }
    if (pCallback) {
        sequence.OnComplete(std::move(pCallback));
    }
    sequence.Play();
}

} // namespace Corvane::Kit
