/*
 * Forwards each call on a handle to its node, and quietly does nothing once the node is gone or
 * its outermost sequence has ended. Settings are only written into the node's Config() here; the
 * TweenRunner and the node read them as they step. Calls that would change a nested tween's length
 * or its running state are refused as misuse, since its sequence drives it.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenNode.h"

#include <algorithm>

namespace engine {

// Returns an owning pointer, so the node outlasts the call even when a call-back drops it.
// Liveness is asked of the root: a nested tween stays active until its outermost sequence ends.
std::shared_ptr<TweenNode> Tween::Live() const {
    std::shared_ptr<TweenNode> node = mNode.lock();
    if (node == nullptr || !node->Root().IsLive()) {
        return nullptr;
    }
    return node;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto node = Live()) {
        if (node->Parent() != nullptr) {
            TweenMisuse("the delay of a tween in a sequence is set before adding it");
        } else {
            node->Config().delay = std::max(0.0f, seconds);
        }
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto node = Live()) {
        node->Config().ease = ease;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    auto node = Live();
    if (node == nullptr) {
        return *this;
    }
    if (node->Parent() != nullptr) {
        TweenMisuse("the loops of a tween in a sequence are set before adding it");
        return *this;
    }
    // Any negative count means endless, and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
    node->Config().loops = count < 0 ? -1 : std::max(1, count);
    node->Config().loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto node = Live()) {
        node->Config().relative = relative;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto node = Live()) {
        node->Config().unscaled = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetTarget(SceneObject& object) {
    if (auto node = Live()) {
        // Replaces an earlier binding, as a node holds one target of its own.
        node->Bind(object);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto node = Live()) {
        node->Config().onComplete = std::move(fn);
    }
    return *this;
}

void Tween::Pause() {
    if (auto node = Live()) {
        if (node->Parent() != nullptr) {
            TweenMisuse("a tween in a sequence is paused through its sequence");
            return;
        }
        node->Config().paused = true;
    }
}

void Tween::Play() {
    if (auto node = Live()) {
        if (node->Parent() != nullptr) {
            TweenMisuse("a tween in a sequence is played through its sequence");
            return;
        }
        node->Config().paused = false;
    }
}

void Tween::Kill(bool complete) {
    auto node = Live();
    if (node == nullptr) {
        return;
    }
    if (node->Parent() != nullptr) {
        TweenMisuse("a tween in a sequence is killed through its sequence");
        return;
    }
    if (complete) {
        node->CompleteNow();
    } else {
        node->Kill();
    }
}

void Tween::Complete() {
    Kill(true);
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    auto node = Live();
    // Reads the root's flag because nested tweens cannot be paused themselves.
    return node != nullptr && !node->Root().Config().paused;
}

} // namespace engine
