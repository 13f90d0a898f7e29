#pragma once

#include "engine/base/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class SceneObject;

/// The state behind a Tween handle, common to property tweens and sequences; internal to the tween module
/// (game code holds Tween and Sequence handles). The TweenRunner owns the nodes that run by themselves, a
/// sequence owns the nodes added to it. Times are seconds.
class TweenNode {
public:
    /// What the handle sets; read by the node as it runs.
    struct Settings {
        /// Length of one loop; for a sequence, the length of its timeline.
        double duration = 0.0;
        double delay = 0.0;
        Ease ease = Ease::OutQuad;
        /// Number of loops in all; -1 without end.
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool relative = false;
        bool unscaled = false;
        bool paused = false;
        std::function<void()> onComplete;
    };

    TweenNode() = default;
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    /// The settings, for the handle to write and the node to read.
    Settings& Config() { return mSettings; }
    const Settings& Config() const { return mSettings; }

    /// Seconds of all loops after the delay; infinity for endless loops (0 when a loop has no length).
    double Span() const;
    /// Delay plus span: the stretch of a sequence's timeline the node takes.
    double TotalLength() const { return mSettings.delay + Span(); }

    /// Neither completed nor killed.
    bool IsLive() const { return !mCompleted && !mKilled; }
    /// True once the node has read its start values.
    bool Started() const { return mStarted; }
    /// The sequence holding this node, or nullptr when it runs by itself.
    TweenNode* Parent() const { return mParent; }
    void SetParent(TweenNode* parent) { mParent = parent; }
    /// The outermost sequence holding this node, or the node itself.
    TweenNode& Root();

    /// Ties the node's life to `object`.
    void Bind(SceneObject& object);
    /// False when an object this node (or anything in it) is bound to has been destroyed.
    virtual bool TargetsAlive() const;
    /// True when this node (or anything in it) is bound to `object`.
    virtual bool Targets(const SceneObject& object) const;

    /// Advances a node that runs by itself by `delta` seconds (delay first); true when this step completed
    /// it. The caller then runs RunOnComplete().
    bool Step(double delta);
    /// Ends the node without its completion call.
    void Kill() { mKilled = true; }
    /// Jumps to the end (of the current loop when endless), marks the node completed and runs its completion
    /// call. A node whose objects are gone is only killed.
    void CompleteNow();
    /// Runs and drops the completion call of a node that has completed by itself.
    void RunOnComplete();

    /// Shows the node `local` seconds after its stretch of the timeline began (delay included); reads the
    /// start values the first time it gets past the delay. Steps and sequences drive their nodes with it.
    void Goto(double local);

protected:
    /// Reads the start values.
    virtual void Startup() = 0;
    /// Shows the state `elapsed` seconds after the delay, in [0, Span()].
    virtual void Render(double elapsed) = 0;

private:
    Settings mSettings;
    double mTime = 0.0;
    bool mStarted = false;
    bool mCompleted = false;
    bool mKilled = false;
    bool mBusy = false;
    bool mBound = false;
    Handle<SceneObject> mTarget;
    TweenNode* mParent = nullptr;
};

/// A node that animates one value over its duration with its ease and loops.
class PropertyTween : public TweenNode {
protected:
    void Render(double elapsed) final;
    /// Shows the value at progress `t` in [0, 1] of a loop (not yet eased), moved on by `increments` whole
    /// loops (incremental loops; 0 otherwise).
    virtual void Apply(float increments, float t) = 0;
    float Eased(float t) const { return EaseValue(Config().ease, t); }
};

/// Logs a misuse of the tween interface (asserting in debug builds).
void TweenMisuse(std::string_view message);

} // namespace engine
