/*
 * Plays tweens and call-backs on one timeline. The Sequence handle fills a node that is registered
 * with the TweenRunner; tweens go through Place, which checks them, and then Add, which sorts them
 * in. During play, Render turns elapsed time into a loop number and a position, and Sweep moves
 * the timeline there, driving the children through Goto. The position and loop reached are kept
 * between calls, so a sweep handles only what lies between the old position and the new one.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

/// The timeline behind a Sequence: its items sorted by start, each a tween node or a call-back.
class SequenceNode final : public TweenNode {
public:
    SequenceNode() { Config().ease = Ease::Linear; }
    ~SequenceNode() override {
        // The runner may still list a child for the rest of a step; it must not reach back here.
        for (Item& item : mItems) {
            if (item.node != nullptr) {
                item.node->SetParent(nullptr);
                item.node->Kill();
            }
        }
    }

    // A null `node` makes the item a call-back of length 0. Only tweens move mLastStart, so a Join
    // after a call-back still lines up with the last tween. The child's length is read once, here,
    // and Sweep relies on that copy.
    void Add(double start, std::shared_ptr<TweenNode> node, std::function<void()> callback) {
        const double length = node != nullptr ? node->TotalLength() : 0.0;
        if (node != nullptr) {
            node->SetParent(this);
            mLastStart = start;
        }
        // Inserting after equal starts keeps items with the same start in the order they were
        // added. Sweep stops at the first item beyond its goal, so the list must stay sorted.
        auto at = std::upper_bound(mItems.begin(), mItems.end(), start,
                                   [](double s, const Item& item) { return s < item.start; });
        mItems.insert(at, Item{start, length, std::move(node), std::move(callback)});
        Config().duration = std::max(Config().duration, start + length);
    }
    double LastStart() const { return mLastStart; }

    bool TargetsAlive() const override {
        return TweenNode::TargetsAlive() && std::all_of(mItems.begin(), mItems.end(), [](const Item& item) {
                   return item.node == nullptr || item.node->TargetsAlive();
               });
    }
    bool Targets(const SceneObject& object) const override {
        return TweenNode::Targets(object) || std::any_of(mItems.begin(), mItems.end(), [&](const Item& item) {
                   return item.node != nullptr && item.node->Targets(object);
               });
    }

private:
    struct Item {
        double start;
        double length;
        std::shared_ptr<TweenNode> node;
        std::function<void()> callback;
    };

    // Children read their start values when the timeline first reaches them, so nothing happens here.
    void Startup() override {}

    void Render(double elapsed) override {
        const double d = Config().duration;
        const bool yoyo = Config().loopType == LoopType::Yoyo;
        int64_t loop = 0;
        double at = d;
        if (d > 0.0) {
            // An exact multiple belongs to the loop that ends there: with d = 2, elapsed 4 gives
            // loop 1 at position 2, and 4.5 gives loop 2 at 0.5.
            loop = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(elapsed / d)) - 1);
            if (Config().loops > 0) {
                loop = std::min<int64_t>(loop, Config().loops - 1);
            }
            at = std::clamp(elapsed - static_cast<double>(loop) * d, 0.0, d);
        }
        if (loop < mLoop) {
            // Going back to an earlier loop rewinds everything and replays from loop 0, so
            // call-backs passed on the way run again.
            Sweep(kBeforeStart);
            mLoop = 0;
        }
        while (mLoop < loop) {
            // Finishes each loop passed since the last call, so that a long step skips no item.
            // Odd yoyo loops travel backward and therefore end at 0.
            Sweep(yoyo && mLoop % 2 == 1 ? 0.0 : d);
            ++mLoop;
            if (!yoyo) {
                // A restarting loop puts every child back to its start, latest first, then plays forward.
                Sweep(kBeforeStart);
            }
        }
        Sweep(yoyo && loop % 2 == 1 ? d - at : at);
    }

    /// Moves the timeline from its position to `to`, showing every item whose stretch lies between in the
    /// order of travel. Call-backs and completion calls run going forward only.
    void Sweep(double to) {
        const double from = mPosition;
        mPosition = to;
        if (to > from) {
            for (Item& item : mItems) {
                if (item.start > to) {
                    break;
                }
                const double end = item.start + item.length;
                // Skips what an earlier sweep has finished. Going from 1 to 2, a tween over 0 to 1
                // is skipped, one over 0.5 to 1.5 is shown, and a call-back at 1 does not run
                // twice.
                if (item.length > 0.0 ? end <= from : item.start <= from) {
                    continue;
                }
                if (item.node == nullptr) {
                    item.callback();
                    continue;
                }
                item.node->Goto(std::min(to - item.start, item.length));
                if (item.node->Config().onComplete && end > from && end <= to) {
                    // The copy keeps the function alive while it runs, even if it replaces this
                    // onComplete.
                    std::function<void()> fn = item.node->Config().onComplete;
                    fn();
                }
            }
        } else if (to < from) {
            // Latest first, so that where two children change the same thing, the earlier one has
            // the last word. Going from 3 to 1, a child over 1.5 to 2 returns to its 0 and one
            // over 0.5 to 2.5 goes to 0.5.
            for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) {
                if (it->node == nullptr || it->start >= from || it->start + it->length <= to) {
                    continue;
                }
                it->node->Goto(std::max(to - it->start, 0.0));
            }
        }
    }

    // Lies below 0, the earliest start Place allows; with 0 here, a call-back at 0 would count as
    // already passed.
    static constexpr double kBeforeStart = -1.0;

    std::vector<Item> mItems;
    double mLastStart = 0.0;
    double mPosition = kBeforeStart;
    int64_t mLoop = 0;
};

Sequence Sequence::Create() {
    auto node = std::make_shared<SequenceNode>();
    Engine::Current().Service<TweenRunner>().Add(node);
    return Sequence(node);
}

SequenceNode* Sequence::Fillable() const {
    std::shared_ptr<TweenNode> node = Live();
    if (node == nullptr) {
        return nullptr;
    }
    if (node->Started() || node->Parent() != nullptr) {
        TweenMisuse("a sequence is filled before it starts and before it is added to another");
        return nullptr;
    }
    // The cast relies on Create, which puts a SequenceNode behind the handle.
    return static_cast<SequenceNode*>(node.get());
}

Sequence& Sequence::Place(double atSeconds, const Tween& tween) {
    SequenceNode* sequence = Fillable();
    if (sequence == nullptr) {
        return *this;
    }
    std::shared_ptr<TweenNode> node = NodeOf(tween);
    // A child has a single parent and is driven by it alone. Adding a sequence to itself would
    // also make it own itself and never be freed.
    if (node == nullptr || !node->IsLive() || node->Started() || node->Parent() != nullptr ||
        node.get() == sequence) {
        TweenMisuse("only a new tween of its own can be added to a sequence");
        return *this;
    }
    // An endless child would make the duration infinite, and nothing appended after it could ever
    // start.
    if (std::isinf(node->Span())) {
        TweenMisuse("a tween that loops without end cannot be added to a sequence");
        return *this;
    }
    sequence->Add(std::max(0.0, atSeconds), std::move(node), nullptr);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    SequenceNode* sequence = Fillable();
    return sequence == nullptr ? *this : Place(sequence->Config().duration, tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    SequenceNode* sequence = Fillable();
    // LastStart is 0 until a tween is added, so a first Join starts at 0.
    return sequence == nullptr ? *this : Place(sequence->LastStart(), tween);
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    return Place(atSeconds, tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceNode* sequence = Fillable()) {
        // Adds no item and only moves the end: after 2 seconds of content, an interval of 0.5
        // makes the next Append start at 2.5. Negative intervals count as 0.
        sequence->Config().duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    SequenceNode* sequence = Fillable();
    // An empty function is dropped here because Sweep calls call-backs without testing them.
    if (sequence != nullptr && fn) {
        sequence->Add(sequence->Config().duration, nullptr, std::move(fn));
    }
    return *this;
}

float Sequence::Duration() const {
    std::shared_ptr<TweenNode> node = Live();
    // The length of one pass, without loops.
    return node != nullptr ? static_cast<float>(node->Config().duration) : 0.0f;
}

} // namespace engine
