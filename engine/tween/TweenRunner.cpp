/*
 * Holds the nodes that run by themselves and steps them once per frame. Ended nodes, and nodes a
 * sequence has taken over, stay in the list but are skipped until the sweep at the end of
 * OnAfterUpdate(). As nothing else removes entries, call-backs may add or kill tweens while a loop
 * walks the list by index.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/tween/TweenNode.h"

#include <algorithm>

namespace engine {

namespace {
bool RunsByItself(const TweenNode& node) {
    return node.IsLive() && node.Parent() == nullptr;
}
} // namespace

TweenRunner::TweenRunner(Engine& /*engine*/) {}

void TweenRunner::Add(std::shared_ptr<TweenNode> node) {
    mNodes.push_back(std::move(node));
}

int TweenRunner::KillAll(const SceneObject& object, bool complete) {
    int killed = 0;
    // Completion calls may start new tweens on the same object; those live on.
    const size_t count = mNodes.size();
    for (size_t i = 0; i < count; ++i) {
        // The copy keeps the node alive and stays valid when a call-back's Add() reallocates the
        // vector.
        std::shared_ptr<TweenNode> node = mNodes[i];
        // Also skips nodes that an earlier node's completion call has ended, so they are not
        // counted.
        if (!RunsByItself(*node) || !node->Targets(object)) {
            continue;
        }
        ++killed;
        if (complete) {
            node->CompleteNow();
        } else {
            node->Kill();
        }
    }
    return killed;
}

size_t TweenRunner::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(mNodes.begin(), mNodes.end(), [](const auto& node) { return RunsByItself(*node); }));
}

void TweenRunner::OnAfterUpdate(float gameDelta, float realDelta) {
    // Tweens created by call-backs during this step wait for the next one.
    const size_t count = mNodes.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenNode> node = mNodes[i];
        if (!RunsByItself(*node)) {
            continue;
        }
        // Checked before the pause, so a paused tween whose object is gone is dropped too.
        if (!node->TargetsAlive()) {
            node->Kill();
            continue;
        }
        if (node->Config().paused) {
            continue;
        }
        if (node->Step(node->Config().unscaled ? realDelta : gameDelta)) {
            node->RunOnComplete();
        }
    }
    // Sweeping out a node that has a parent only gives up the runner's share in it; the sequence
    // keeps its own.
    std::erase_if(mNodes, [](const auto& node) { return !RunsByItself(*node); });
}

} // namespace engine
