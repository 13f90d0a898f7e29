#pragma once

#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace engine {

class SceneObject;
class TweenNode;

/// How a looping tween begins its next loop.
enum class LoopType {
    /// Every loop runs from the start values to the end values again.
    Restart,
    /// Odd loops run backwards, from the end values to the start values.
    Yoyo,
    /// Every loop continues from where the last one ended by the same change (A to B, B to 2B - A, ...).
    Incremental,
};

/// A handle on a tween made by the Tweens factories (or on a Sequence). Handles are small copyable values
/// that never own the tween: once it has completed, been killed or been dropped with its object, every
/// handle on it reads as inactive and every call on it does nothing. Settings are chainable and belong
/// right after creation, before the tween's first step; settings of a tween inside a sequence belong
/// before it is added. Main thread only.
class Tween {
public:
    /// A handle on no tween (inactive).
    Tween() = default;
    /// Wraps a tween node (used by the factories).
    explicit Tween(const std::shared_ptr<TweenNode>& node) : mNode(node) {}

    /// Waits `seconds` of the tween's clock before it starts; its start values are read when the wait ends.
    Tween& SetDelay(float seconds);
    /// Sets the easing curve (default Ease::OutQuad; sequences run their timeline linearly).
    Tween& SetEase(Ease ease);
    /// Plays the tween `count` times in all (-1: without end) in the given way; the default is once.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Makes the target value an offset from the start value instead of an absolute value.
    Tween& SetRelative(bool relative = true);
    /// Runs the tween on unscaled real time instead of game time.
    Tween& SetUpdate(bool unscaledTime);
    /// Binds the tween to `object`: it is dropped, without OnComplete, when the object is destroyed, and
    /// Tweens::KillAll(object) kills it. Transform tweens are bound to their object already; bind a generic
    /// To() tween to the object that owns what its getter and setter touch.
    Tween& SetTarget(SceneObject& object);
    /// Calls `fn` once, when the tween completes (not per loop; not when killed or dropped). Inside a
    /// sequence, called each time the sequence plays past the tween's end.
    Tween& OnComplete(std::function<void()> fn);

    /// Stops advancing the tween until Play().
    void Pause();
    /// Resumes a paused tween.
    void Play();
    /// Ends the tween. With `complete` it first jumps to its end state (the end of the current loop when it
    /// loops without end) and calls OnComplete; without, it stays where it is and OnComplete is not called.
    void Kill(bool complete = false);
    /// Same as Kill(true).
    void Complete();

    /// True until the tween completes or is killed or dropped; already false inside its own OnComplete. A
    /// tween inside a sequence is active while its sequence is.
    bool IsActive() const;
    /// True when active and not paused.
    bool IsPlaying() const;

protected:
    /// The node while it (or the sequence holding it) is active, else nullptr.
    std::shared_ptr<TweenNode> Live() const;
    /// The node behind any handle, active or not (for sequences adding it).
    static std::shared_ptr<TweenNode> NodeOf(const Tween& tween) { return tween.mNode.lock(); }

private:
    std::weak_ptr<TweenNode> mNode;
};

} // namespace engine
