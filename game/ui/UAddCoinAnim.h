#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <deque>
#include <string>

/// Floating amount labels: each Play queues a "+amount" copy of the first child, and at most one label
/// starts every 11 frames, rising 30 units and fading out over a second before it returns to the pool.
class UAddCoinAnim : public engine::ComponentOf<UAddCoinAnim> {
public:
    /// Frames that must pass after a start before the next waiting label may start.
    static constexpr int kStartGap = 10;

    void Start() override;
    void Update() override;
    /// Labels in flight go back to the pool: their rise stops with the object and would never end.
    void OnDisable() override;

    /// Queues a label showing "+" followed by `msg`.
    void Play(const std::string& msg);

    /// Labels in flight, oldest first.
    const std::deque<engine::Handle<engine::SceneObject>>& Running() const { return mRunning; }
    /// Labels waiting to start.
    const std::deque<engine::Handle<engine::SceneObject>>& Loading() const { return mLoading; }
    /// Idle labels kept for reuse.
    const std::deque<engine::Handle<engine::SceneObject>>& Waiting() const { return mWait; }

private:
    /// An idle label, or a new copy of the template placed at the start position.
    engine::SceneObject* GetText();
    void ReturnPool(engine::SceneObject& t);
    void TakeOne();
    engine::Routine StartAnim(engine::Handle<engine::SceneObject> t);
    void PlayTransAnim(engine::SceneObject& t);
    void PlayGraphicAnim(engine::SceneObject& t);
    void OnAnimOver();

    engine::Vector3 mStartValue;
    engine::Handle<engine::SceneObject> mLabel;
    std::deque<engine::Handle<engine::SceneObject>> mRunning;
    std::deque<engine::Handle<engine::SceneObject>> mWait;
    std::deque<engine::Handle<engine::SceneObject>> mLoading;
    int mGap = 0;
};
