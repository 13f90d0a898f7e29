#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

/// A burst of coin sprites (the widget's children) that scatter around the start point and then fly into
/// a target, which gives a short pulse per arriving coin; onOver runs when the last coin has arrived.
class UDiamondFlyAnim : public engine::ComponentOf<UDiamondFlyAnim> {
public:
    void Start() override;
    /// Settles flights that ended without arriving (their coin was destroyed), so that a play always ends.
    void LateUpdate() override;

    /// Flies the coins from `pFrom` (the widget's own place when null) to `pTo`; ignored while playing.
    void PlayAnim(engine::Transform* pFrom, engine::Transform& pTo);

    bool IsPlaying() const { return mIsPlaying; }
    int Count() const { return mCount; }

    /// Half the side of the square the coins scatter in, in world units.
    float iRadius = 1.0f;
    /// Run once all coins of a play have arrived.
    std::function<void()> onOver;

private:
    void Play();
    /// A scatter point around the widget, at the coins' depth.
    engine::Vector3 RandomLocalPos();
    void ResetPos(engine::Vector3 position);
    void Complete();
    void PlayDest();

    bool mIsPlaying = false;
    engine::Handle<engine::RectTransform> mRectTrans;
    int mCount = 0;
    std::vector<engine::Handle<engine::RectTransform>> m_AllTrans;
    float mZIndex = 0.0f;
    /// Each running flight with the coin it carries.
    std::vector<std::pair<engine::Tween, engine::Handle<engine::RectTransform>>> mCoinTweener;
    std::vector<std::pair<engine::Tween, engine::Handle<engine::RectTransform>>> mTemp;
    engine::Handle<engine::SceneObject> mFrom;
    engine::Handle<engine::SceneObject> mTo;
};
