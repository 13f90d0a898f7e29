#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace engine {

class SequenceNode;

/// A tween made of tweens on one timeline: each added tween runs from its place on the timeline, and the
/// sequence loops, completes and is killed as one tween (see Tween). Fill it right after Create(), before its
/// first tween step; a tween is added before its own first step, and from then on the sequence drives it.
/// A sequence is bound to every object its tweens are bound to: it is dropped when any of them is destroyed.
/// Its timeline runs linearly; loops restart or go back and forth (incremental loops restart).
class Sequence : public Tween {
public:
    /// A handle on no sequence (inactive).
    Sequence() = default;
    /// Creates an empty sequence in the current engine's TweenRunner.
    static Sequence Create();

    /// Adds `tween` at the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Adds `tween` at the place of the tween added last (by Append, Join or Insert), so both start together.
    Sequence& Join(const Tween& tween);
    /// Adds `tween` at `atSeconds` on the timeline; it does not move the end unless it reaches past it.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Extends the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    /// Calls `fn` when the timeline passes its end as it is now (going forward).
    Sequence& AppendCallback(std::function<void()> fn);

    /// Seconds of one loop of the timeline as filled so far.
    float Duration() const;

private:
    explicit Sequence(const std::shared_ptr<TweenNode>& node) : Tween(node) {}
    /// The node while it can still be filled, else nullptr (after a logged misuse when it is active).
    SequenceNode* Fillable() const;
    Sequence& Place(double atSeconds, const Tween& tween);
};

} // namespace engine
